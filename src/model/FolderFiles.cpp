/*
 * Lists a folder's regular files through error codes instead of exceptions from the file system
 * calls.
 */
#include "model/FolderFiles.h"

#include <filesystem>
#include <system_error>

namespace mimosa::model {

namespace fs = std::filesystem;

std::vector<std::string> RegularFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder.empty() ? "." : folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so that an unreadable entry is skipped without ending the walk.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || fileEc)
            continue;
        names.push_back(it->path().filename().string());
    }
    return names;
}

} // namespace mimosa::model
