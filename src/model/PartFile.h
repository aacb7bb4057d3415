#pragma once
// A new file that never replaces another one. It is written as
// "<name>.part" beside the name it will get and only takes that name once it
// is complete, so nobody ever finds half of it under its real name. When the
// name is taken (before or while it is written), the next free numbered name
// is used: "A1.pdf", "A1_2.pdf", "A1_3.pdf"…
//
// Writes are buffered. The first one that fails is remembered with its
// reason, and every later one fails at once, so a full disk is seen at the
// write it filled and never hidden behind later calls.
#include <cstddef>
#include <string>

namespace mimosa::model {

// The n-th name tried for path: n = 1 is path itself, then "_n" goes before
// the file's extension ("dir/A1.pdf" → "dir/A1_2.pdf"), or at the end when
// it has none.
std::string NumberedPath(const std::string& path, int n);

class PartFile {
public:
    PartFile() = default;
    ~PartFile(); // an uncommitted file is removed
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates the ".part" file of the first free name for path (neither the
    // name nor its ".part" exists). False when it cannot; error() says why.
    bool create(const std::string& path);
    bool write(const char* data, std::size_t size);
    // Writes out the buffer, flushes the file to disk, closes it and gives it
    // its name (the next free one when it was taken meanwhile). False when
    // any step fails; the ".part" file is gone then.
    bool commit();
    // Removes the ".part" file.
    void discard();

    bool isOpen() const { return m_fd >= 0; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // The errno of the first failure; 0 while nothing failed.
    int errorNumber() const { return m_errno; }
    // The name the file will have, or has after commit().
    const std::string& path() const { return m_path; }

private:
    bool flushBuffer();
    bool fail(const std::string& what, int err);

    int m_fd = -1;
    std::string m_wanted; // the path asked for
    int m_number = 1;     // of the name tried last
    std::string m_path;
    std::string m_part;
    std::string m_buffer;
    std::string m_error;
    int m_errno = 0;
};

} // namespace mimosa::model
