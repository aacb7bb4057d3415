#pragma once
// Process-wide state and constants. One window thread touches it.
#include "model/BukkenRecord.h"
#include "model/Settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mimosa::model {

// UTF-8 texts; CP932 where they reach a file.
inline constexpr const char* AppTitle = "ミモザカード";
inline constexpr const char* AppVersion = "V1.1";
inline constexpr const char* AppBaseName = "MMZ01";
inline constexpr const char* PropertyFileName = "BUKKEN.DAT";
inline constexpr const char* NewLine = "\r\n";
inline constexpr const char* ParaBreak = "\r\r\n";
inline constexpr int MaxRecords = 3000;
// The backgrounds shipped with the program, one per Kind.
inline constexpr std::array<const char*, KindCount> DefaultBackgroundFiles = {
    "BG01.WMF", "BG02.WMF", "BG03.WMF"};

struct AppState {
    std::string AppPath; // ends in "/"
    Settings settings;
    std::vector<BukkenRecord> PropertyList = std::vector<BukkenRecord>(MaxRecords);
    std::int16_t RecordCount = 0;
    std::int32_t CurrentIndex = 0;

    // Whether the memory is ahead of a file (its last save failed), and an
    // old version of the file still to be kept before it is replaced.
    struct SaveStatus {
        bool unsaved = false;
        bool backupPending = false;
        bool backupByMove = false;
        std::string backupBytes;
    };
    SaveStatus listSave;
    SaveStatus settingsSave;
};

// The one instance; tests reset it with ResetState().
AppState& State();
void ResetState();

// The first live slot other than except (slots 0 to RecordCount - 1 whose
// code is not blank) whose code is the same as code (SameCode); -1 if none.
int SlotWithCode(const AppState& state, std::string_view code, int except);

// Folder with a trailing "/" (an empty one becomes "/").
std::string WithTrailingSlash(std::string folder);

std::string SettingsFilePath(); // AppPath + "MMZ01.INI"
std::string PropertyFilePath(); // AppPath + "BUKKEN.DAT"

// Installs the factory settings and the sample property, after its message.
void InitDefaults();

// The web pages' title and transaction line as InitDefaults sets them.
void SetDefaultPageTexts(Settings& s);

} // namespace mimosa::model
