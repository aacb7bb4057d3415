/*
 * Each save runs in two stages: a backup still owed for the old file is made first, and the new
 * contents are written only once that has worked. What is owed, and whether memory is ahead of the
 * disk, is held per file in the application state, so the next save picks up what a failed one
 * left. KeepOldVersion therefore has to be called before the first save that would replace a
 * damaged file.
 */
#include "model/StoredFiles.h"

#include "model/AppState.h"
#include "model/Backups.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace mimosa::model {

namespace {

AppState::SaveStatus& statusOf(StoredFile file) {
    AppState& st = State();
    return file == StoredFile::PropertyList ? st.listSave : st.settingsSave;
}

// With nothing owed it reports success at once, so SaveStoredFile can call it before each write.
WriteResult keepPendingBackup(StoredFile file) {
    AppState::SaveStatus& status = statusOf(file);
    if (!status.backupPending)
        return {true, {}, 0};
    const std::string path = StoredFilePath(file);
    WriteResult kept =
        status.backupByMove ? MoveToBackup(path) : KeepBackup(path, status.backupBytes);
    if (kept) {
        // Cleared on success only; after a failure the flag, the mode and the bytes stay for the
        // next attempt.
        status.backupPending = false;
        status.backupBytes.clear();
    }
    return kept;
}

} // namespace

WriteResult KeepOldVersion(StoredFile file, const std::string* bytes) {
    AppState::SaveStatus& status = statusOf(file);
    status.backupPending = true;
    status.backupByMove = bytes == nullptr;
    // Copied into the state, because a retry may come after the caller's buffer is gone.
    status.backupBytes = bytes ? *bytes : std::string();
    return keepPendingBackup(file);
}

SaveOutcome SaveStoredFile(StoredFile file) {
    AppState::SaveStatus& status = statusOf(file);
    SaveOutcome out;
    out.result = keepPendingBackup(file);
    if (out.result)
        out.result = file == StoredFile::PropertyList ? SavePropertyFile() : SaveSettings();
    // Has to be worked out before unsaved is overwritten below: of three failures in a row only
    // the first gives true.
    out.firstFailure = !out.result && !status.unsaved;
    status.unsaved = !out.result;
    return out;
}

bool HasUnsavedChanges(StoredFile file) {
    return statusOf(file).unsaved;
}

bool FileHoldsMemory(StoredFile file) {
    const AppState& st = State();
    const std::optional<std::string> disk = ReadWholeFile(StoredFilePath(file));
    // A file that cannot be read gives false before anything is serialized.
    return disk && *disk == (file == StoredFile::PropertyList
                                 ? SerializePropertyData(st.PropertyList, st.RecordCount)
                                 : SerializeSettings(st.settings));
}

std::string StoredFilePath(StoredFile file) {
    return file == StoredFile::PropertyList ? PropertyFilePath() : SettingsFilePath();
}

std::string SaveFailureText(StoredFile file, const WriteResult& failure) {
    const char* what = file == StoredFile::PropertyList ? "物件データを保存できませんでした"
                                                        : "設定を保存できませんでした";
    return std::string(what) + NewLine + StoredFilePath(file) + NewLine +
           "理由: " + ReasonText(failure.errorNumber);
}

WriteResult ProbeFolderWritable(const std::string& folder) {
    // Named like a temporary file of the data file, so that a probe left by
    // a crash is cleaned up with the other leftovers.
    std::string probe = folder + PropertyFileName + ".XXXXXX";
    // mkstemp replaces the X's in place, so probe then holds the real name for unlink.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        // Taken at once, since building the message could change errno.
        const int err = errno;
        return {false, folder + ": " + std::strerror(err), err};
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {true, {}, 0};
}

} // namespace mimosa::model
