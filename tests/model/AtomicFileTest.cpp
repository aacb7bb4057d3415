/*
 * Saves and reads real files in a scratch folder and checks the outcome on disk. After a save the
 * tests compare the target's bytes and often the complete folder listing as well, so a leftover
 * temporary file shows up as an extra name. The failure tests first bring the folder, the target
 * or the process limits into a state in which the save must fail, and undo permission and limit
 * changes before they check. A parameterised suite puts folders, FIFOs, device nodes and links to
 * them where a data file belongs, and compares the stat data from before and after the calls.
 */
#include "model/AtomicFile.h"

#include "TestSupport.h"
#include "Unprivileged.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace mimosa::test {

using namespace model;
namespace {

using AtomicFileTest = ModelTest;

TEST_F(AtomicFileTest, WritesAndReplaces) {
    ASSERT_TRUE(WriteFileAtomic(path("a.dat"), "first"));
    // The length is spelled out because the text holds a NUL; built from the bare literal, the
    // string would end after "sec". The eight bytes are s, e, c, NUL, n, d, CR and LF, so the test
    // also shows that line ends are not translated.
    ASSERT_TRUE(WriteFileAtomic(path("a.dat"), std::string("sec\0nd\r\n", 8)));
    EXPECT_EQ(read("a.dat"), std::string("sec\0nd\r\n", 8));
    EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheOldFile) {
    write("a.dat", "x");
    // 0640 differs from the 0644 that a new file commonly gets under umask 022, so a replacement
    // that did not take over the old mode would be noticed.
    chmod(path("a.dat").c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomic(path("a.dat"), "y"));
    struct stat st {};
    ASSERT_EQ(stat(path("a.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, ReplacesThroughASymbolicLink) {
    write("real.dat", "old");
    std::filesystem::create_symlink(path("real.dat"), path("link.dat"));
    ASSERT_TRUE(WriteFileAtomic(path("link.dat"), "new"));
    // Both checks are needed: a rename onto the link's own name would turn link.dat into a regular
    // file and leave the old bytes in real.dat.
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.dat")));
    EXPECT_EQ(read("real.dat"), "new");
}

TEST_F(AtomicFileTest, ReadOfMissingOrFolderIsNothing) {
    EXPECT_FALSE(ReadWholeFile(path("none.dat")));
    EXPECT_FALSE(ReadWholeFile(m_dir.string()));
    write("empty.dat", "");
    // An empty file gives an optional that holds an empty string, which differs from the empty
    // optional of a failed read.
    EXPECT_EQ(ReadWholeFile(path("empty.dat")), std::string());
}

TEST_F(AtomicFileTest, ReadOfLargeFile) {
    std::string big(3 << 20, 'x');
    // The step is three more than 4096, so the marks drift through the blocks: index 4099 gets the
    // value 3, index 8198 the value 6. A block that is lost, repeated or swapped therefore changes
    // the result, which a file of equal bytes would hide.
    for (std::size_t i = 0; i < big.size(); i += 4099)
        big[i] = static_cast<char>(i);
    write("big.dat", big);
    EXPECT_EQ(ReadWholeFile(path("big.dat")), big);
}

// Each way a save can fail; the old file must stay byte for byte and no
// temporary file may be left.
TEST_F(AtomicFileTest, ReadOnlyFolder) {
    write("a.dat", "old bytes");
    // Without write permission on the folder no file can be created or renamed in it, whatever the
    // mode of a.dat itself. Root ignores these bits, which is why the save runs inside
    // AsUnprivileged.
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    WriteResult r;
    AsUnprivileged([&] { r = WriteFileAtomic(path("a.dat"), "new bytes"); });
    // Given back before the checks, so that whatever runs next can write in the folder again, even
    // if an expectation fails.
    chmod(m_dir.c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
    EXPECT_EQ(read("a.dat"), "old bytes");
    EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
}

TEST_F(AtomicFileTest, TargetIsAFolder) {
    std::filesystem::create_directory(path("a.dat"));
    WriteResult r = WriteFileAtomic(path("a.dat"), "new");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(std::filesystem::is_directory(path("a.dat")));
    EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
}

TEST_F(AtomicFileTest, FolderIsAFile) {
    write("notafolder", "x");
    // A path that goes through a regular file cannot be opened or created, so the save has to fail
    // without touching that file.
    WriteResult r = WriteFileAtomic(path("notafolder") + "/a.dat", "new");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(read("notafolder"), "x");
}

TEST_F(AtomicFileTest, DiskFullHalfwayThroughTheWrite) {
    // With or without the flush to disk, the old file stays whole.
    for (bool flush : {true, false}) {
        write("a.dat", "old bytes");
        // A file size limit makes the write fail partway, as a full disk does.
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets
        // write() fail with EFBIG, which the save can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Lowering just the soft limit matters: the hard limit stays, so a process without
        // privileges can raise the soft one again afterwards. Of the 100000 bytes, at most 4096
        // fit into a file.
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        WriteResult r =
            WriteFileAtomic(path("a.dat"), std::string(100000, 'n'), {.flushToDisk = flush});
        // The limit covers all files the process writes, so it is lifted before the checks and
        // before the next pass writes a.dat again.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(r.ok) << flush;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(read("a.dat"), "old bytes");
        EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});

        // A save to the same target after the failure shows that the failed attempt left nothing
        // in the way.
        ASSERT_TRUE(WriteFileAtomic(path("a.dat"), "new", {.flushToDisk = flush}));
        EXPECT_EQ(read("a.dat"), "new");
        EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
    }
}

// Entries in a file's place that are not regular files. Device nodes are
// made in the scratch folder with the numbers of /dev/null and /dev/zero
// (root only); no system device is touched.
struct NotAFile {
    const char* name;
    // Makes the entry at `at`; `dir` is for cases that need a second name, such as a link's
    // target. False means the entry could not be made, and the test is then skipped.
    bool (*make)(const std::string& at, const std::string& dir);
};

// On Linux, character major 1 with minor 3 is the null device and with minor 5 the zero device.
// Creating either needs privileges, so false is an expected answer for an ordinary user.
bool makeDevice(const std::string& at, unsigned minor) {
    return mknod(at.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

const NotAFile kNotFiles[] = {
    {"Folder",
     [](const std::string& at, const std::string&) { return mkdir(at.c_str(), 0755) == 0; }},
    {"Fifo",
     [](const std::string& at, const std::string&) { return mkfifo(at.c_str(), 0644) == 0; }},
    {"NullDevice", [](const std::string& at, const std::string&) { return makeDevice(at, 3); }},
    {"ZeroDevice", [](const std::string& at, const std::string&) { return makeDevice(at, 5); }},
    {"LinkToADevice",
     [](const std::string& at, const std::string& dir) {
         return makeDevice(dir + "/zero", 5) && symlink((dir + "/zero").c_str(), at.c_str()) == 0;
     }},
    {"LinkToAFifo",
     [](const std::string& at, const std::string& dir) {
         return mkfifo((dir + "/fifo").c_str(), 0644) == 0 &&
                symlink((dir + "/fifo").c_str(), at.c_str()) == 0;
     }},
};

class NotAFileTest : public AtomicFileTest, public ::testing::WithParamInterface<NotAFile> {
protected:
    void SetUp() override {
        // The base set-up comes first because path() and m_dir are used right after it. GTEST_SKIP
        // returns from here and keeps the test body from running, so m_before is never compared
        // unfilled.
        AtomicFileTest::SetUp();
        if (!GetParam().make(path("BUKKEN.DAT"), m_dir.string()))
            GTEST_SKIP() << "cannot make this entry here (device nodes need root)";
        // stat() follows links, so for the link cases this describes the device or FIFO behind the
        // link.
        stat(path("BUKKEN.DAT").c_str(), &m_before);
        m_names = names();
    }
    // The entry, and whatever it leads to, as it was.
    void expectUntouched() {
        struct stat now {};
        ASSERT_EQ(stat(path("BUKKEN.DAT").c_str(), &now), 0);
        EXPECT_EQ(now.st_mode, m_before.st_mode);
        EXPECT_EQ(now.st_rdev, m_before.st_rdev);
        // The inode catches an entry that was removed and made again with the same type and mode.
        // A link replaced by a regular file shows here too, since stat() would then no longer
        // reach the old target.
        EXPECT_EQ(now.st_ino, m_before.st_ino);
        EXPECT_EQ(names(), m_names);
    }
    struct stat m_before {};
    std::vector<std::string> m_names;
};

TEST_P(NotAFileTest, IsNeitherReadNorReplaced) {
    // A FIFO would wait for a writer and a zero device never end: refused
    // before anything is read.
    const ReadResult got = ReadRegularFile(path("BUKKEN.DAT"));
    EXPECT_FALSE(got.bytes);
    // A refused entry must not look like an absent file, so that a caller can tell the two apart.
    EXPECT_FALSE(got.missing());
    EXPECT_TRUE(ExistsButIsNotARegularFile(path("BUKKEN.DAT")));
    const WriteResult saved = WriteFileAtomic(path("BUKKEN.DAT"), "new bytes");
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.errorNumber == NotARegularFile || saved.errorNumber == EISDIR) << saved.error;
    EXPECT_FALSE(ReasonText(saved.errorNumber).empty());
    expectUntouched();
}

INSTANTIATE_TEST_SUITE_P(AtomicFile, NotAFileTest, ::testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, AFileLargerThanTheBoundIsNotRead) {
    write("a.dat", std::string(5000, 'x'));
    // The bound is inclusive and nothing is cut to fit: 5000 bytes under a bound of 4096 give
    // EFBIG and no bytes, under a bound of 5000 the whole file.
    const ReadResult got = ReadRegularFile(path("a.dat"), 4096);
    EXPECT_FALSE(got.bytes);
    EXPECT_EQ(got.errorNumber, EFBIG);
    EXPECT_EQ(ReadRegularFile(path("a.dat"), 5000).bytes, std::string(5000, 'x'));
    EXPECT_TRUE(ReadRegularFile(path("none.dat")).missing());
}

TEST_F(AtomicFileTest, AModeThatLocksTheOwnerOutIsNotPassedOn) {
    write("a.dat", "x");
    ASSERT_EQ(chmod(path("a.dat").c_str(), 0), 0);
    ASSERT_TRUE(WriteFileAtomic(path("a.dat"), "y"));
    struct stat st {};
    ASSERT_EQ(stat(path("a.dat").c_str(), &st), 0);
    // umask() can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // An old mode of 0 is replaced by what a new file would get, for example 0644 under umask 022;
    // copied over, it would leave the owner unable to open the saved file.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

} // namespace
} // namespace mimosa::test
