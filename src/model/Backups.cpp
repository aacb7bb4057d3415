#include "model/Backups.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace mimosa::model {

namespace {

bool present(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Frees the newest backup's name: each backup moves one age older, the
// oldest of a full set goes. False when the name could not be freed.
WriteResult makeRoom(const std::string& path) {
    for (int age = BackupsKept - 1; age >= 1; --age) {
        const std::string younger = BackupPath(path, age - 1);
        if (present(younger))
            std::rename(younger.c_str(), BackupPath(path, age).c_str());
    }
    const std::string newest = BackupPath(path);
    if (present(newest))
        return {false, newest + ": could not be moved aside", EEXIST};
    return {true, {}, 0};
}

} // namespace

std::string BackupPath(const std::string& path, int age) {
    return age == 0 ? path + ".bak" : path + ".bak." + std::to_string(age);
}

WriteResult KeepBackup(const std::string& path, const std::string& bytes) {
    const std::string newest = BackupPath(path);
    if (std::optional<std::string> kept = ReadWholeFile(newest); kept && *kept == bytes)
        return {true, {}, 0};
    if (WriteResult room = makeRoom(path); !room)
        return room;
    return WriteFileAtomic(newest, bytes);
}

WriteResult MoveToBackup(const std::string& path) {
    if (!present(path))
        return {true, {}, 0}; // gone already: nothing left to keep
    if (WriteResult room = makeRoom(path); !room)
        return room;
    if (std::rename(path.c_str(), BackupPath(path).c_str()) != 0) {
        const int err = errno;
        return {false, path + ": " + std::strerror(err), err};
    }
    return {true, {}, 0};
}

} // namespace mimosa::model
