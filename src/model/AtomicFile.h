#pragma once
// Whole-file reads and replace-by-rename writes: a failed or interrupted save
// leaves the old file as it was.
#include <optional>
#include <string>

namespace mimosa::model {

struct WriteResult {
    bool ok = false;
    std::string error; // why it failed, for logs and messages
    explicit operator bool() const { return ok; }
};

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it and renames
// it over path.
WriteResult WriteFileAtomic(const std::string& path, const std::string& bytes);

} // namespace mimosa::model
