#pragma once
// Batch printing with the card output given, so the run can be watched card
// by card. PrintMarked(host) of MarkedRun.h passes card::ComposeCard.
#include "list/MarkedRun.h"

#include <cstdint>
#include <functional>

namespace mimosa::list {

using CardOutput = std::function<std::int16_t(std::int16_t mode, const model::BukkenRecord&)>;

void PrintMarked(MarkedRunHost& host, const CardOutput& composeCard);

} // namespace mimosa::list
