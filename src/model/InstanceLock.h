#pragma once
// The lock that keeps a second process off one application folder: a kernel
// lock (flock) on the lock file, held while the object lives and released by
// the kernel however the process ends. A lock file left behind by a crash,
// whatever it holds, therefore never blocks a start. A folder in the lock
// file's place is locked as it stands, its contents untouched; any other
// kind of entry there (a link, a FIFO, a device) is removed and replaced by
// a plain file.
#include <string>

namespace mimosa::model {

class InstanceLock {
public:
    enum class Outcome {
        Held,       // this process has the folder
        Busy,       // a living process holds the lock
        CannotLock, // the lock could not be made; errorNumber() says why
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome acquire(const std::string& lockPath);
    int errorNumber() const { return m_error; }
    bool held() const { return m_fd >= 0; }

    // Removes the lock file (a plain file this process holds) and lets go.
    void release();

private:
    std::string m_path;
    int m_fd = -1;
    bool m_isFile = false;
    int m_error = 0;
};

} // namespace mimosa::model
