#pragma once
// The two files the program keeps, BUKKEN.DAT and MMZ01.INI, saved as they
// change: what is in memory and whether it has reached the disk.
#include "model/AtomicFile.h"

#include <string>

namespace mimosa::model {

enum class StoredFile { PropertyList, Settings };

struct SaveOutcome {
    WriteResult result;
    // The failure begins a run of failures: the save before it succeeded,
    // so the user has not been told yet.
    bool firstFailure = false;
};

// Writes the file from memory now. A failure leaves the file as it was and
// marks the memory as ahead of it until a later save succeeds.
SaveOutcome SaveStoredFile(StoredFile file);

// True after a failed save, until one succeeds.
bool HasUnsavedChanges(StoredFile file);

// Whether the file on disk holds exactly what memory holds, so that a failed
// save loses nothing.
bool FileHoldsMemory(StoredFile file);

std::string StoredFilePath(StoredFile file);

// "物件データを保存できませんでした" or "設定を保存できませんでした", the
// file and the reason, one to a line (CR LF); UTF-8.
std::string SaveFailureText(StoredFile file, const WriteResult& failure);

// Keeps the old version of a file that a load found damaged or could not
// read, before anything replaces it: a copy of bytes (the file as read), or,
// when bytes is null, the file itself moved aside (see Backups.h). A backup
// that fails is tried again before each later save of that file, and those
// saves fail for as long as it does.
WriteResult KeepOldVersion(StoredFile file, const std::string* bytes);

// Whether a new file can be made in folder (ending in "/"): a file is
// created there and removed again.
WriteResult ProbeFolderWritable(const std::string& folder);

} // namespace mimosa::model
