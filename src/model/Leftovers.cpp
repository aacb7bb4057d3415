/*
 * Finds and deletes the temporary files of saves that did not finish. IsLeftoverName judges by
 * name alone; RemoveLeftovers gathers the matching names of one folder, then checks that each is a
 * regular file and deletes it. Names whose removal fails are left out of the result, without an
 * error.
 */
#include "model/Leftovers.h"

#include "model/AppState.h"

#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mimosa::model {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// yyyymmdd.d or yyyymmdd.dNN
bool isExportName(std::string_view s) {
    // Eight digits and ".d" make ten characters, so "20240131.d" and "20240131.d05" pass and
    // "20240131.d5" does not.
    if (s.size() < 10 || !isDigits(s.substr(0, 8)) || s.substr(8, 2) != ".d")
        return false;
    const std::string_view number = s.substr(10);
    return number.empty() || (number.size() == 2 && isDigits(number));
}

// The files the program replaces by WriteFileAtomic.
bool isReplacedFile(std::string_view s) {
    const std::string data = PropertyFileName;
    const std::string settings = std::string(AppBaseName) + ".INI";
    for (const std::string& own :
         {data, settings, data + ".bak", settings + ".bak", std::string("temp.bmp")})
        if (s == own)
            return true;
    return (s.size() > 4 && endsWith(s, ".htm")) || isExportName(s);
}

} // namespace

bool IsLeftoverName(std::string_view name) {
    if (name == "temp.bmp.part")
        return true;
    if (name.size() > 9 && endsWith(name, ".pdf.part"))
        return true;
    // mkstemp's six characters after the target's name and a dot.
    if (name.size() < 8 || name[name.size() - 7] != '.')
        return false;
    // For "temp.bmp.a1B2c3" the dot stands seven from the end, the last six are tested here, and
    // "temp.bmp" goes to isReplacedFile.
    for (char c : name.substr(name.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return isReplacedFile(name.substr(0, name.size() - 7));
}

std::vector<std::string> RemoveLeftovers(const std::string& folder) {
    std::vector<std::string> removed;
    const int dfd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return removed;
    // From here dir owns dfd, and closedir closes both; dfd must not be used after it.
    DIR* dir = ::fdopendir(dfd);
    if (!dir) {
        ::close(dfd);
        return removed;
    }
    // Collected first, so that no file is deleted while the folder is still being read.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir))
        if (IsLeftoverName(e->d_name))
            names.emplace_back(e->d_name);
    for (const std::string& name : names) {
        // A symbolic link is judged as itself and so left alone.
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ::unlinkat(dfd, name.c_str(), 0) == 0)
            removed.push_back(name);
    }
    ::closedir(dir);
    return removed;
}

} // namespace mimosa::model
