#include "model/AtomicFile.h"

#include <algorithm>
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
    return std::string(what) + ": " +
           (err == NotARegularFile ? "not a regular file" : std::strerror(err));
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

// The mode a plain create would give.
mode_t createMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ExistsButIsNotARegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    // Looked at before it is opened: opening a FIFO would wait for a writer,
    // and a device would be read without end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {std::nullopt, errno};
    if (!S_ISREG(st.st_mode))
        return {std::nullopt, S_ISDIR(st.st_mode) ? EISDIR : NotARegularFile};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {std::nullopt, errno};
    auto fail = [fd](int err) {
        ::close(fd);
        return ReadResult{std::nullopt, err};
    };
    // It may have been swapped between the look and the open.
    if (fstat(fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(NotARegularFile);
    const auto expected = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    if (expected > maxBytes)
        return fail(EFBIG);
    // One read of the known size, then more in case the file grew.
    std::string out(expected + 1, '\0');
    std::size_t got = 0;
    while (true) {
        if (got == out.size()) {
            if (out.size() > maxBytes)
                return fail(EFBIG);
            out.resize(std::min(out.size() * 2 + 65536, maxBytes + 1));
        }
        const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return fail(errno);
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    if (got > maxBytes)
        return {std::nullopt, EFBIG};
    out.resize(got);
    return {std::move(out), 0};
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    return ReadRegularFile(path).bytes;
}

WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes,
                            AtomicWriteOptions options) {
    const std::string target = resolveLink(path);
    const std::string folder = folderOf(target);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A folder, device or FIFO in the file's place is never replaced.
    if (exists && !S_ISREG(old.st_mode)) {
        const int err = S_ISDIR(old.st_mode) ? EISDIR : NotARegularFile;
        return {false, reason(target.c_str(), err), err};
    }

    std::string tmp = target + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        const int err = errno;
        return {false, reason(folder.c_str(), err), err};
    }

    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return WriteResult{false, reason(what, err), err};
    };

    // mkstemp gives 0600; the new file gets the old one's mode, or what a
    // plain create would give. A mode that keeps the owner from reading the
    // file (000) is not passed on: the next start could not read it.
    mode_t mode = createMode();
    if (exists && (old.st_mode & S_IRUSR))
        mode = old.st_mode & 07777;
    fchmod(fd, mode);

    int err = 0;
    if (!writeAll(fd, bytes.data(), bytes.size(), err))
        return fail(tmp.c_str(), err);
    if (options.flushToDisk && ::fsync(fd) != 0)
        return fail(tmp.c_str(), errno);
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return {false, reason(tmp.c_str(), err), err};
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
        return {false, reason(target.c_str(), err), err};
    }
    if (!options.flushToDisk)
        return {true, {}};
    // Make the rename itself durable.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {true, {}, 0};
}

std::string ReasonText(int err) {
    switch (err) {
    case 0:
        return {};
    case NotARegularFile:
        return "通常のファイルではありません";
    case EISDIR:
        return "ファイルではなくフォルダです";
    case EACCES:
    case EPERM:
        return "アクセスが許可されていません";
    case EROFS:
        return "読み取り専用のファイルシステムです";
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空きがありません";
    case EFBIG:
        return "ファイルが大きすぎます";
    case ENOENT:
        return "ファイルまたはフォルダがありません";
    case ENOTDIR:
        return "フォルダではありません";
    case EIO:
        return "入出力エラーが起きました";
    case ENOLCK:
    case EOPNOTSUPP:
        return "このフォルダではファイルのロックが使えません";
    case ENAMETOOLONG:
        return "名前が長すぎます";
    case ELOOP:
        return "シンボリックリンクが循環しています";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    default:
        return "エラー " + std::to_string(err) + " (" + std::strerror(err) + ")";
    }
}

} // namespace mimosa::model
