/*
 * Turns a folder's file names into a list of pictures to choose from: FilesIn reads the names and
 * converts them to CP932, and BackgroundsOf filters, sorts and merges them. Each entry keeps the
 * name on disk beside the upper-case one, since a case-sensitive file system opens the file only
 * by the former.
 */
#include "settings/BackgroundList.h"

#include "model/Cp932.h"
#include "model/FolderFiles.h"
#include "model/TextRules.h"

#include <algorithm>

namespace mimosa::settings {

bool IsBackgroundFileName(const std::string& name) {
    const std::string upper = model::UpperCaseLatin(name);
    auto endsWith = [&](std::string_view ext) {
        // The strict comparison refuses a name that is nothing but the extension, such as ".BMP".
        return upper.size() > ext.size() && upper.ends_with(ext);
    };
    return (endsWith(".WMF") || endsWith(".BMP")) && upper != "TEMP.BMP";
}

std::vector<BackgroundEntry> BackgroundsOf(const std::vector<std::string>& names) {
    std::vector<BackgroundEntry> all;
    for (const std::string& n : names)
        if (IsBackgroundFileName(n))
            all.push_back({model::UpperCaseLatin(n), n});
    // Per name: the exact upper-case file first, then the others by bytes.
    std::sort(all.begin(), all.end(), [](const BackgroundEntry& a, const BackgroundEntry& b) {
        if (a.name != b.name)
            return a.name < b.name;
        const bool aExact = a.fileName == a.name, bExact = b.fileName == b.name;
        if (aExact != bExact)
            return aExact;
        return a.fileName < b.fileName;
    });
    // unique keeps the first of each run of equal names, so the sort decides which file wins: of
    // bg04.wmf, Bg04.wmf and BG04.WMF the last one is kept.
    all.erase(std::unique(all.begin(), all.end(),
                          [](const BackgroundEntry& a, const BackgroundEntry& b) {
                              return a.name == b.name;
                          }),
              all.end());
    return all;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& native : model::RegularFileNames(folder)) {
        if (native.empty() || native.front() == '.')
            continue;
        bool replaced = false;
        // replaced reports characters CP932 lacks; the round trip below also catches a name that
        // would come back spelled differently.
        std::string bytes = model::cp932::fromUtf8(native, &replaced);
        bool valid = false;
        // A name without a CP932 form could not be stored and opened again.
        if (replaced || model::cp932::toUtf8(bytes, &valid) != native || !valid)
            continue;
        names.push_back(std::move(bytes));
    }
    return names;
}

} // namespace mimosa::settings
