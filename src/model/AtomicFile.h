#pragma once
// Whole-file reads and replace-by-rename writes: a failed or interrupted save
// leaves the old file as it was. Only regular files are read or replaced; a
// symbolic link to one is followed.
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mimosa::model {

// The error number of "exists but is not a regular file" (a folder, a device,
// a FIFO), which has no errno of its own.
inline constexpr int NotARegularFile = -1;

struct WriteResult {
    bool ok = false;
    std::string error;   // why it failed, for logs and messages
    int errorNumber = 0; // errno, or NotARegularFile
    explicit operator bool() const { return ok; }
};

struct ReadResult {
    std::optional<std::string> bytes;
    int errorNumber = 0; // when bytes is empty: ENOENT for no file at all
    bool missing() const { return !bytes && errorNumber == ENOENT; }
};

// Far beyond any file of this program; a larger one is refused (EFBIG)
// rather than read into memory.
inline constexpr std::size_t MaxReadBytes = std::size_t(256) << 20;

// The whole regular file at path. A folder, device or FIFO is refused without
// being read (NotARegularFile); so is a file larger than maxBytes.
ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes = MaxReadBytes);

// ReadRegularFile's bytes, or nothing.
std::optional<std::string> ReadWholeFile(const std::string& path);

struct AtomicWriteOptions {
    // Flush the new file and its folder to disk before and after the rename.
    // A working file made again at every use (temp.bmp) does without: a
    // crash may lose it, never half of it. Without the flush the old file is
    // removed just before the rename rather than replaced by it.
    bool flushToDisk = true;
};

// Writes bytes to a temporary file in the same folder (path + ".XXXXXX"),
// flushes it and renames it over path, so a reader never sees half a file.
// A target that exists and is not a regular file is refused and left alone.
// The new file keeps the old one's mode, unless that mode would lock its
// owner out (then it gets the mode of a new file).
WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes,
                            AtomicWriteOptions options = {});

// errno (or NotARegularFile) as a short Japanese phrase for messages, UTF-8.
std::string ReasonText(int errorNumber);

// Whether path exists (through symbolic links) as something other than a
// regular file: false for a regular file and for no file at all.
bool ExistsButIsNotARegularFile(const std::string& path);

} // namespace mimosa::model
