#include "model/AtomicFile.h"

#include "TestSupport.h"
#include "Unprivileged.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace mimosa::test {

using namespace model;
namespace {

using AtomicFileTest = ModelTest;

TEST_F(AtomicFileTest, WritesAndReplaces) {
    ASSERT_TRUE(WriteFileAtomic(path("a.dat"), "first"));
    ASSERT_TRUE(WriteFileAtomic(path("a.dat"), std::string("sec\0nd\r\n", 8)));
    EXPECT_EQ(read("a.dat"), std::string("sec\0nd\r\n", 8));
    EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheOldFile) {
    write("a.dat", "x");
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
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.dat")));
    EXPECT_EQ(read("real.dat"), "new");
}

TEST_F(AtomicFileTest, ReadOfMissingOrFolderIsNothing) {
    EXPECT_FALSE(ReadWholeFile(path("none.dat")));
    EXPECT_FALSE(ReadWholeFile(m_dir.string()));
    write("empty.dat", "");
    EXPECT_EQ(ReadWholeFile(path("empty.dat")), std::string());
}

TEST_F(AtomicFileTest, ReadOfLargeFile) {
    std::string big(3 << 20, 'x');
    for (std::size_t i = 0; i < big.size(); i += 4099)
        big[i] = static_cast<char>(i);
    write("big.dat", big);
    EXPECT_EQ(ReadWholeFile(path("big.dat")), big);
}

// Each way a save can fail; the old file must stay byte for byte and no
// temporary file may be left.
TEST_F(AtomicFileTest, ReadOnlyFolder) {
    write("a.dat", "old bytes");
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    WriteResult r;
    AsUnprivileged([&] { r = WriteFileAtomic(path("a.dat"), "new bytes"); });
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
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        WriteResult r =
            WriteFileAtomic(path("a.dat"), std::string(100000, 'n'), {.flushToDisk = flush});
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(r.ok) << flush;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(read("a.dat"), "old bytes");
        EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});

        ASSERT_TRUE(WriteFileAtomic(path("a.dat"), "new", {.flushToDisk = flush}));
        EXPECT_EQ(read("a.dat"), "new");
        EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
    }
}

} // namespace
} // namespace mimosa::test
