/*
 * Builds a list record from UTF-8 name and room, converting both to CP932, with a fixed layout and
 * rent so that callers give only what varies.
 */
#pragma once
// Records for the list window tests.
#include "model/BukkenRecord.h"
#include "model/Cp932.h"

#include <string>

namespace mimosa::test {

inline model::BukkenRecord Rec(const std::string& code, const std::string& nameUtf8,
                               const std::string& roomUtf8, std::int16_t kind = 0) {
    model::BukkenRecord r;
    r.Kind = kind;
    r.Code = model::FitCode(code);
    r.BuildingName = model::cp932::fromUtf8(nameUtf8);
    r.RoomNo = model::cp932::fromUtf8(roomUtf8);
    r.Layout = "2DK";
    r.Rent = 48000;
    return r;
}

} // namespace mimosa::test
