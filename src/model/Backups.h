#pragma once
// Old versions of a file, kept beside it when a load finds it damaged or
// cannot read it: path + ".bak" is the newest, then ".bak.1" … ".bak.4".
// A new backup moves each older one down a place, so no backup is ever
// overwritten by a newer one; only the oldest of a full set is dropped.
#include "model/AtomicFile.h"

#include <string>

namespace mimosa::model {

inline constexpr int BackupsKept = 5;

// age 0 is path + ".bak", age n is path + ".bak." + n.
std::string BackupPath(const std::string& path, int age = 0);

// Keeps bytes, the file as it was read, as the newest backup of path. When
// the newest backup already holds exactly these bytes nothing moves.
WriteResult KeepBackup(const std::string& path, const std::string& bytes);

// Moves the file itself into the newest backup's place, for a file that
// cannot be read and so cannot be copied.
WriteResult MoveToBackup(const std::string& path);

} // namespace mimosa::model
