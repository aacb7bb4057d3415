#include "model/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mimosa::model {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Outcome InstanceLock::acquire(const std::string& lockPath) {
    release();
    m_path = lockPath;
    const char* path = lockPath.c_str();
    // Another start may create, replace or remove the file between our
    // steps; each round ends only once the lock is on what the name holds.
    for (int round = 0; round < 20; ++round) {
        struct stat entry {};
        int fd = -1;
        bool isFile = true;
        if (::lstat(path, &entry) != 0) {
            if (errno != ENOENT) {
                m_error = errno;
                return Outcome::CannotLock;
            }
            fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0 && errno == EEXIST)
                continue; // another start made it first
            if (fd < 0) {
                m_error = errno;
                return Outcome::CannotLock;
            }
        } else if (S_ISDIR(entry.st_mode)) {
            isFile = false;
            fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        } else if (S_ISREG(entry.st_mode)) {
            fd = ::open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
            // A lock file we may not write can still be locked.
            if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
                fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        } else {
            // Nothing of ours: a link could lead the lock file anywhere.
            if (::unlink(path) != 0 && errno != ENOENT) {
                m_error = errno;
                return Outcome::CannotLock;
            }
            continue;
        }
        if (fd < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
                continue; // changed under us
            m_error = errno;
            return Outcome::CannotLock;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                return Outcome::Busy;
            m_error = err;
            return Outcome::CannotLock;
        }
        struct stat locked {
        }, named{};
        if (::fstat(fd, &locked) != 0 || ::lstat(path, &named) != 0 || !sameFile(locked, named)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_isFile = isFile;
        m_error = 0;
        return Outcome::Held;
    }
    m_error = EAGAIN;
    return Outcome::CannotLock;
}

void InstanceLock::release() {
    if (m_fd < 0)
        return;
    // Removed while still held, and only when the name is still ours; a
    // start that opened it in between finds it gone and makes a new one.
    struct stat locked {
    }, named{};
    if (m_isFile && ::fstat(m_fd, &locked) == 0 && ::lstat(m_path.c_str(), &named) == 0 &&
        sameFile(locked, named))
        ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace mimosa::model
