/*
 * Turns a background name from the settings into a path in the application folder. The exact name
 * is tried first; failing that, the folder's files are compared in upper case, and a fixed ranking
 * picks among several matches, whatever order they are listed in.
 */
#include "card/BackgroundFile.h"

#include "model/Cp932.h"
#include "model/FolderFiles.h"
#include "model/TextRules.h"

#include <filesystem>
#include <system_error>

namespace mimosa::card {

namespace fs = std::filesystem;

namespace {

// A name a settings file may give: one entry of the folder, never a path.
bool isBareFileName(const std::string& name) {
    // The length 2 makes the null byte part of the search set.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

} // namespace

std::string BackgroundPath(const std::string& appPath, const std::string& name) {
    if (!isBareFileName(name))
        return {};
    const std::string exact = appPath + model::cp932::toUtf8(name);
    std::error_code ec;
    if (fs::exists(fs::path(exact), ec))
        return exact;

    const std::string wanted = model::UpperCaseLatin(name);
    std::string bestBytes, bestNative;
    for (const std::string& native : model::RegularFileNames(appPath)) {
        bool replaced = false;
        const std::string bytes = model::cp932::fromUtf8(native, &replaced);
        // A name that does not fit CP932 could match by its replacement characters alone, so it is
        // passed over.
        if (replaced || model::UpperCaseLatin(bytes) != wanted)
            continue;
        const bool upper = bytes == wanted;
        const bool bestUpper = !bestBytes.empty() && bestBytes == wanted;
        // For BG04.BMP the order is BG04.BMP, Bg04.bmp, bg04.bmp: the upper-case name first, then
        // the smaller bytes.
        if (bestBytes.empty() || (upper && !bestUpper) ||
            (upper == bestUpper && bytes < bestBytes)) {
            bestBytes = bytes;
            bestNative = native;
        }
    }
    return bestNative.empty() ? exact : appPath + bestNative;
}

} // namespace mimosa::card
