#pragma once
// Whole-file reads and replace-by-rename writes: a failed or interrupted save
// leaves the old file as it was.
#include <optional>
#include <string>
#include <string_view>

namespace mimosa::model {

struct WriteResult {
    bool ok = false;
    std::string error; // why it failed, for logs and messages
    explicit operator bool() const { return ok; }
};

// The whole file, or nothing when it cannot be opened or read.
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
WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes,
                            AtomicWriteOptions options = {});

} // namespace mimosa::model
