#include "model/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mimosa::model {

namespace {

std::string reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A symbolic link is replaced through its target, so the link stays a link.
std::string resolveLink(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf))
        return path;
    return buf;
}

bool writeAll(int fd, const char* p, std::size_t n, int& err) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (w == 0) {
            err = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string out;
    struct stat st {};
    std::size_t expected = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        expected = static_cast<std::size_t>(st.st_size);
    // One read of the known size, then more in case the file grew.
    out.resize(expected + 1);
    std::size_t got = 0;
    while (true) {
        if (got == out.size())
            out.resize(out.size() * 2 + 65536);
        ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes,
                            AtomicWriteOptions options) {
    const std::string target = resolveLink(path);
    const std::string folder = folderOf(target);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return {false, reason(target.c_str(), EISDIR)};

    std::string tmp = target + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        return {false, reason(folder.c_str(), errno)};

    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return WriteResult{false, reason(what, err)};
    };

    // mkstemp gives 0600; the new file gets the old one's mode, or what a
    // plain create would give.
    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);

    int err = 0;
    if (!writeAll(fd, bytes.data(), bytes.size(), err))
        return fail(tmp.c_str(), err);
    if (options.flushToDisk && ::fsync(fd) != 0)
        return fail(tmp.c_str(), errno);
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return {false, reason(tmp.c_str(), err)};
    }
    // Without the flush, the old file goes first: a rename over it would have
    // the file system write the new one out at once (ext4 guards files
    // replaced by rename), a millisecond or more for every card of a batch.
    // A reader still never sees half a file; for a moment it sees none.
    if (!options.flushToDisk && exists)
        ::unlink(target.c_str());
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return {false, reason(target.c_str(), err)};
    }
    if (!options.flushToDisk)
        return {true, {}};
    // Make the rename itself durable.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {true, {}};
}

} // namespace mimosa::model
