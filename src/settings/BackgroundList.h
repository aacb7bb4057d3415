#pragma once
// The background pictures a folder offers.
#include <string>
#include <vector>

namespace mimosa::settings {

struct BackgroundEntry {
    std::string name;     // shown and compared: upper case, CP932
    std::string fileName; // the file as it is named in the folder, CP932

    bool operator==(const BackgroundEntry&) const = default;
};

// True for a name ending in .WMF or .BMP in any case, except TEMP.BMP, the
// working picture of card printing.
bool IsBackgroundFileName(const std::string& cp932Name);

// The pictures among the file names, sorted by their upper-case names. File
// names differ in case here, so bg04.wmf and BG04.WMF both give BG04.WMF; it
// is listed once, for the file named exactly so when there is one.
std::vector<BackgroundEntry> BackgroundsOf(const std::vector<std::string>& cp932Names);

// The regular, visible files of the folder (a native path ending in "/")
// whose names have a CP932 form, as CP932; empty when the folder cannot be
// read.
std::vector<std::string> FilesIn(const std::string& folder);

inline std::vector<BackgroundEntry> ListBackgrounds(const std::string& folder) {
    return BackgroundsOf(FilesIn(folder));
}

} // namespace mimosa::settings
