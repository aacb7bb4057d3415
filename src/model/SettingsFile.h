#pragma once
// The settings file AppPath + "MMZ01.INI": 41 items in a fixed order, then
// item 42 (contact mail address).
#include "model/AtomicFile.h"
#include "model/Settings.h"

#include <string>
#include <string_view>

namespace mimosa::model {

std::string SerializeSettings(const Settings& s);

// Reads the items into s; an item that cannot be converted keeps its value.
// Returns true when all 41 items were present.
bool ParseSettings(std::string_view bytes, Settings& s);

// Reads State().settings from the settings file; runs InitDefaults when the
// file is missing or ends before item 41.
void LoadSettings();

// Writes State().settings; a failure is silent for the user but returned.
WriteResult SaveSettings();

} // namespace mimosa::model
