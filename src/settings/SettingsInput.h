#pragma once
// What the settings dialog shows and what its ＯＫ checks and stores, without
// any window: texts are CP932 bytes as the boxes hold them.
#include "model/Settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace mimosa::settings {

struct SettingsInput {
    std::string scale;      // 印刷倍率
    std::string topMargin;  // 余白(上)
    std::string leftMargin; // (左)
    std::string companyName;
    std::string exportPath;
    std::string mailAddress;
    std::string pageTitle;                                // the web pages' title
    std::string transactionType;                          // their line on the type of transaction
    std::array<std::string, model::FontGroupCount> fonts; // selected face, or empty
    std::array<bool, model::FontGroupCount> italic{};
    std::array<std::string, model::KindCount> backgrounds; // listed name, or empty
};

// The boxes' texts at load: magnification "0.00", margins as plain numbers.
// Lists (fonts, backgrounds) are chosen by the dialog.
SettingsInput InputFromSettings(const model::Settings& s);

// The box a failed check points at.
enum class Control { None, Scale, TopMargin, LeftMargin, Font, Background, ExportPath, Mail };

struct OkResult {
    // Text of 印刷倍率 after the check replaced it by its value.
    std::string scaleText;
    // Text of 外部出力パス once completed with "/"; empty when the checks
    // stopped before it.
    std::string exportPathText;
    bool exportPathChecked = false;
    // The path typed was not absolute and became the application folder.
    bool exportPathMadeAbsolute = false;

    // Empty when everything passed; the message is UTF-8.
    std::string message;
    Control control = Control::None;
    int index = 0; // font group or kind of the failing list
    bool moveFocus = false;

    // The values to store, valid when message is empty.
    float printScale = 0;
    std::int16_t topMargin = 0;
    std::int16_t leftMargin = 0;

    bool ok() const { return message.empty(); }
};

// True when path (CP932, ending in "/") names a folder that can be looked
// into.
bool FolderExists(const std::string& cp932Path);

using FolderTest = std::function<bool(const std::string& cp932Path)>;

// ＯＫ's checks in their order: magnification, margins, fonts, backgrounds,
// export folder, mail address. Only the first failure is reported.
OkResult CheckInput(const SettingsInput& in, const FolderTest& folderExists = FolderExists);

// Stores what passed CheckInput into s.
void StoreInput(const SettingsInput& in, const OkResult& checked, model::Settings& s);

} // namespace mimosa::settings
