/*
 * Checks that one process at a time can hold the lock file, whatever already lies in its place,
 * and that the lock ends with its holder. One suite runs acquire, refusal, release and a new
 * acquire over a table of leftovers. Other tests fork children, synchronised through pipes, to
 * show that a killed holder frees the lock and that simultaneous starts give a single winner. The
 * last ones check the error number when the folder does not allow a lock.
 */
#include "model/InstanceLock.h"

#include "TestSupport.h"
#include "Unprivileged.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mimosa::test {
namespace {

using namespace model;

using Outcome = InstanceLock::Outcome;

// What a crash, a power cut or a stranger can leave in the lock file's place.
struct Leftover {
    const char* name;
    // Prepares the entry at `lock`; `dir` is the folder around it, for cases that place a link's
    // target there. A plain function pointer is enough because the lambdas capture nothing.
    void (*make)(const std::string& lock, const std::string& dir);
};

// Writes the exact bytes, replacing earlier content. It returns void because the ASSERT macros
// leave the function with a plain return.
void writeRaw(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
}

const Leftover kLeftovers[] = {
    {"Nothing", [](const std::string&, const std::string&) {}},
    {"Empty", [](const std::string& lock, const std::string&) { writeRaw(lock, ""); }},
    {"Garbage",
     [](const std::string& lock, const std::string&) {
         // The explicit length of 12 keeps the leading NUL, which would otherwise make the string
         // empty: three odd bytes, seven letters, CR and LF.
         writeRaw(lock, std::string("\x00\xff\x81garbage\r\n", 12));
     }},
    {"OtherHost", [](const std::string& lock,
                     const std::string&) { writeRaw(lock, "4242\nmimosacard\nshop-pc-2\n"); }},
    {"DeadPid", [](const std::string& lock, const std::string&) { writeRaw(lock, "999999\n"); }},
    {"ReadOnlyFile",
     [](const std::string& lock, const std::string&) {
         writeRaw(lock, "1\n");
         ::chmod(lock.c_str(), 0);
     }},
    {"EmptyFolder",
     [](const std::string& lock, const std::string&) { ::mkdir(lock.c_str(), 0755); }},
    {"FolderWithFiles",
     [](const std::string& lock, const std::string&) {
         ::mkdir(lock.c_str(), 0755);
         writeRaw(lock + "/kept.txt", "mine");
     }},
    {"DanglingLink",
     [](const std::string& lock, const std::string& dir) {
         // The folder "nowhere" does not exist, so opening through the link could not even create
         // a file.
         ASSERT_EQ(::symlink((dir + "/nowhere/x").c_str(), lock.c_str()), 0);
     }},
    {"LinkToAFile",
     [](const std::string& lock, const std::string& dir) {
         // Following this link and emptying or deleting what it leads to would lose a file of
         // somebody else; the test reads it again at the end.
         writeRaw(dir + "/precious.txt", "precious");
         ASSERT_EQ(::symlink((dir + "/precious.txt").c_str(), lock.c_str()), 0);
     }},
    {"Fifo", [](const std::string& lock, const std::string&) { ::mkfifo(lock.c_str(), 0644); }},
};

class InstanceLockTest : public ModelTest {
protected:
    std::string lockPath() const { return path("MMZ01.LCK"); }
};

class LeftoverLockTest : public InstanceLockTest, public ::testing::WithParamInterface<Leftover> {};

TEST_P(LeftoverLockTest, NeverBlocksAStartAndTouchesNothingElse) {
    GetParam().make(lockPath(), m_dir.string());
    {
        // The inner block ends the lock's life, so its destructor has released the lock before the
        // checks on what remains.
        InstanceLock lock;
        ASSERT_EQ(lock.acquire(lockPath()), Outcome::Held) << lock.errorNumber();
        // While it is held, a second start is refused.
        InstanceLock second;
        // Both objects belong to one process. A lock owned by the process as a whole, such as a
        // classic fcntl record lock, would let this second attempt through.
        EXPECT_EQ(second.acquire(lockPath()), Outcome::Busy);
    }
    // A folder stays as it was; a file of ours goes at the end.
    struct stat st {};
    // The expectation hangs on the case's name: a new leftover with "Folder" in its name is
    // expected to survive, any other to be gone.
    const bool folder = std::string(GetParam().name).find("Folder") != std::string::npos;
    // lstat() rather than stat(), so that a dangling link still lying there counts as present.
    EXPECT_EQ(::lstat(lockPath().c_str(), &st) == 0, folder);
    if (folder) {
        EXPECT_EQ(ReadWholeFile(lockPath() + "/kept.txt").value_or("mine"), "mine");
    }
    if (std::filesystem::exists(path("precious.txt"))) {
        EXPECT_EQ(read("precious.txt"), "precious");
    }
    // And the next start takes it again.
    InstanceLock again;
    EXPECT_EQ(again.acquire(lockPath()), Outcome::Held);
}

INSTANTIATE_TEST_SUITE_P(Lock, LeftoverLockTest, ::testing::ValuesIn(kLeftovers),
                         [](const auto& info) { return std::string(info.param.name); });

// A child process that holds the lock until it is killed.
pid_t holdInChild(const std::string& lockPath) {
    // The child reports through this pipe once it has tried the lock. The parent waits for that
    // byte, so a returned pid means the lock is already held and no sleep is needed.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        InstanceLock lock;
        const char c = lock.acquire(lockPath) == Outcome::Held ? 'H' : 'X';
        (void)!::write(ready[1], &c, 1);
        for (;;)
            ::pause();
    }
    // Stays 0 if the child ends without writing. The parent closes its own write end before
    // reading, as otherwise the read would wait forever in that case; anything but 'H' then gives
    // -1.
    char c = 0;
    ::close(ready[1]);
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    return c == 'H' ? pid : -1;
}

TEST_F(InstanceLockTest, ALivingProcessKeepsItAndItsDeathFreesIt) {
    const pid_t holder = holdInChild(lockPath());
    ASSERT_GT(holder, 0);
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(lockPath()), Outcome::Busy);
    // However it dies, the kernel lets go; the file it leaves does no harm.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL runs no destructor, so the file stays behind although the lock on it is gone.
    EXPECT_TRUE(std::filesystem::exists(lockPath()));
    // The object that was refused before is used again, so a Busy result must leave it fit for
    // another try.
    EXPECT_EQ(lock.acquire(lockPath()), Outcome::Held);
}

TEST_F(InstanceLockTest, SimultaneousStartsGiveOneHolder) {
    for (int round = 0; round < 10; ++round) {
        // Every other round starts over a file a crash left behind.
        if (round % 2)
            writeRaw(lockPath(), "");
        // Serves as a starting gate: the children block in read() until the last write end is
        // closed. Each child therefore closes its inherited copy first, or it would keep itself
        // waiting.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 6; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char c;
                (void)!::read(go[0], &c, 1);
                // The child leaves through _exit() while this object is alive, so no destructor
                // runs and the lock ends with the process.
                InstanceLock lock;
                const Outcome got = lock.acquire(lockPath());
                if (got == Outcome::Held)
                    ::usleep(150 * 1000); // long enough for every other try
                ::_exit(got == Outcome::Held ? 0 : got == Outcome::Busy ? 1 : 2);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]); // all start at once
        // Exit status 0 stands for held, 1 for busy and 2 for any other outcome. A child with
        // status 2 raises neither count, so the expected 1 and 5 of six children cannot both be
        // met.
        int held = 0, busy = 0;
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            held += WEXITSTATUS(status) == 0;
            busy += WEXITSTATUS(status) == 1;
        }
        EXPECT_EQ(held, 1) << "round " << round;
        EXPECT_EQ(busy, 5) << "round " << round;
    }
}

TEST_F(InstanceLockTest, AFolderThatTakesNoNewFileCannotBeLocked) {
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    // Starts from values the test does not expect, so it fails if the code inside AsUnprivileged
    // never gets to set them.
    Outcome got = Outcome::Held;
    int err = 0;
    AsUnprivileged([&] {
        InstanceLock lock;
        got = lock.acquire(lockPath());
        err = lock.errorNumber();
    });
    chmod(m_dir.c_str(), 0755);
    EXPECT_EQ(got, Outcome::CannotLock);
    EXPECT_EQ(err, EACCES);
    EXPECT_FALSE(std::filesystem::exists(lockPath()));
}

TEST_F(InstanceLockTest, AMissingFolderCannotBeLocked) {
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(path("none") + "/MMZ01.LCK"), Outcome::CannotLock);
    EXPECT_EQ(lock.errorNumber(), ENOENT);
}

} // namespace
} // namespace mimosa::test
