#pragma once
// The settings file AppPath + "MMZ01.INI": 41 items in a fixed order, then
// item 42 (contact mail address).
#include "model/AtomicFile.h"
#include "model/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace mimosa::model {

std::string SerializeSettings(const Settings& s);

inline constexpr int SettingsItemCount = 41;

// How far a read of the settings file got.
struct SettingsParse {
    int itemsRead = 0;         // items present before the file ended
    std::vector<int> badItems; // numbers (from 1) of items that could not be converted
};

// Reads the items into s; an item that cannot be converted keeps its value.
// Returns true when all 41 items were present.
bool ParseSettings(std::string_view bytes, Settings& s, SettingsParse* parse = nullptr);

// Reads State().settings from the settings file; runs InitDefaults when the
// file is missing, cannot be read or ends before item 41. A file that is
// there but short, damaged or unreadable is kept as a backup (Backups.h) and
// reported: the text returned (UTF-8, CR LF between lines) is for the user,
// empty when there is nothing to tell. An export folder that is empty or not
// absolute becomes the application folder.
std::string LoadSettings();

// The bare write; changes save through ui::SaveSettingsNow (StoredFiles.h).
WriteResult SaveSettings();

} // namespace mimosa::model
