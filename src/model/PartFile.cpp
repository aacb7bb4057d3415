/*
 * Writes output to a temporary name and claims the final name last, with a rename that refuses to
 * overwrite. create() reserves a free number, write() gathers bytes in memory, flushBuffer() hands
 * them to the descriptor, and commit() syncs, closes and renames. The first error is kept by
 * fail(), after which write() refuses data and commit() only cleans up. A non-empty m_part marks a
 * temporary file that discard(), also run by the destructor, has to remove.
 */
#include "model/PartFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mimosa::model {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;
constexpr int MaxNumber = 9999;

bool exists(const std::string& path) {
    // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives part the name target unless target exists. 0, or the errno.
int renameNoReplace(const std::string& part, const std::string& target) {
    if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that kind of rename: a hard link fails on a
    // taken name just as well.
    if (::link(part.c_str(), target.c_str()) == 0) {
        ::unlink(part.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Nor links (FAT): the narrowest gap left is a look just before.
    if (exists(target))
        return EEXIST;
    return std::rename(part.c_str(), target.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string NumberedPath(const std::string& path, int n) {
    if (n <= 1)
        return path;
    const auto slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    // A dot in a folder name or at the start of the file name is no extension: "my.dir/A1" gives
    // "my.dir/A1_2" and ".x" gives ".x_2".
    if (dot == std::string::npos || dot <= nameStart)
        dot = path.size();
    return path.substr(0, dot) + "_" + std::to_string(n) + path.substr(dot);
}

PartFile::~PartFile() {
    discard();
}

bool PartFile::fail(const std::string& what, int err) {
    if (m_error.empty()) {
        m_error = what + ": " + std::strerror(err);
        m_errno = err;
    }
    return false;
}

bool PartFile::create(const std::string& path) {
    discard();
    m_error.clear();
    m_errno = 0;
    for (int n = 1; n <= MaxNumber; ++n) {
        const std::string name = NumberedPath(path, n);
        if (exists(name))
            continue;
        const std::string part = name + ".part";
        // O_EXCL makes check and creation one step, so two writers cannot share a ".part" file;
        // the loser tries the next number.
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(part, errno);
        m_fd = fd;
        // The unnumbered path is kept because commit() numbers it again; starting from the
        // numbered name would give "A1_2_3.pdf".
        m_wanted = path;
        m_number = n;
        m_path = name;
        m_part = part;
        m_buffer.reserve(BufferSize);
        return true;
    }
    return fail(path, EEXIST);
}

bool PartFile::flushBuffer() {
    const char* p = m_buffer.data();
    std::size_t left = m_buffer.size();
    while (left > 0) {
        const ssize_t w = ::write(m_fd, p, left);
        if (w < 0 && errno == EINTR)
            continue;
        // A short write just loops on; a result of zero sets no errno, so it is recorded as a full
        // disk.
        if (w <= 0)
            return fail(m_part, w < 0 ? errno : ENOSPC);
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    m_buffer.clear();
    return true;
}

bool PartFile::write(const char* data, std::size_t size) {
    if (m_fd < 0 || failed())
        return false;
    if (m_buffer.size() + size > BufferSize && !flushBuffer())
        return false;
    // The buffer is empty here, since any earlier bytes plus this block exceeded BufferSize and
    // were flushed, so assign() loses nothing.
    if (size >= BufferSize) {
        m_buffer.assign(data, size);
        return flushBuffer();
    }
    m_buffer.append(data, size);
    return true;
}

bool PartFile::commit() {
    if (m_fd < 0 || failed() || !flushBuffer()) {
        discard();
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (::fsync(m_fd) != 0) {
        fail(m_part, errno);
        discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(m_part, errno);
        ::unlink(m_part.c_str());
        return false;
    }
    // Numbers go on from the one create() found free.
    for (int n = m_number;; ++n) {
        const std::string name = NumberedPath(m_wanted, n);
        const int err = renameNoReplace(m_part, name);
        if (err == 0) {
            m_path = name;
            break;
        }
        if (err != EEXIST || n == MaxNumber) {
            fail(name, err);
            ::unlink(m_part.c_str());
            return false;
        }
    }
    // Cleared so that a later discard() does not unlink a name another writer may have taken
    // since.
    m_part.clear();
    // The new name itself survives a crash.
    const int dfd = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void PartFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_part.empty()) {
        ::unlink(m_part.c_str());
        m_part.clear();
    }
    // m_error and m_errno stay, so the reason can still be read after a failed commit().
    m_buffer.clear();
}

} // namespace mimosa::model
