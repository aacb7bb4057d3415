#pragma once
// Every persistent setting, as stored in the settings file.
#include "model/BukkenRecord.h"

#include <array>
#include <cstdint>
#include <string>

namespace mimosa::model {

inline constexpr int FontGroupCount = 5;
inline constexpr int KindCount = 3;

// The texts of the web pages before a shop sets its own (UTF-8).
inline constexpr const char* DefaultPageTitle = "相鉄沿線不動産情報";
inline constexpr const char* DefaultTransactionType = "＜取引態様＞　専任媒介";

struct Settings {
    std::int16_t SoundOn = 0;
    std::string CompanyName;
    float PrintScale = 0;
    std::int16_t TopMargin = 0;
    std::int16_t LeftMargin = 0;
    std::array<std::string, FontGroupCount> FontNames;
    std::array<std::int16_t, FontGroupCount> FontItalic{}; // -1 italic, 0 upright
    std::array<std::string, KindCount> BackgroundFiles;
    std::string ExportPath; // CP932 like every text: cp932::toUtf8 before use as a path
    BukkenRecord DefaultRecord;
    // Contact address of the web pages; stored after the 41 items older
    // readers stop at.
    std::string ContactMailAddress;
    // The web pages' title and their line on the type of transaction (empty:
    // no such line); stored after the mail address.
    std::string PageTitle;
    std::string TransactionType;

    bool operator==(const Settings&) const = default;
};

} // namespace mimosa::model
