#pragma once
// Makes a folder refuse new files and renames for as long as the object lives,
// even for root: mode 0555, plus the immutable flag where the file system has
// one (root ignores the mode bits). active() tells whether it really refuses.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace mimosa::test {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : m_path(std::move(path)) {
        struct stat st {};
        if (::stat(m_path.c_str(), &st) == 0)
            m_mode = st.st_mode & 07777;
        ::chmod(m_path.c_str(), 0555);
        if (::geteuid() == 0)
            setImmutable(true);
        const std::string probe = m_path + "/.probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        } else {
            m_active = true;
        }
    }
    ~ReadOnlyFolder() {
        if (m_immutable)
            setImmutable(false);
        ::chmod(m_path.c_str(), m_mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return m_active; }

private:
    void setImmutable(bool on) {
        int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
                m_immutable = on;
        }
        ::close(fd);
    }

    std::string m_path;
    mode_t m_mode = 0755;
    bool m_immutable = false;
    bool m_active = false;
};

} // namespace mimosa::test
