/*
 * Exercises a writer that builds a file under a .part name and gives it its final name at commit,
 * taking a numbered name when the wanted one is in use. The calls go in the order create, write,
 * commit, and the tests then look at the names and contents in the folder. What is on disk after
 * success, failure, discard or a killed process is the promise under test, along with files
 * already there keeping their bytes.
 */
#include "model/PartFile.h"

#include "TestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mimosa::test {

using namespace model;
namespace {

class PartFileTest : public ModelTest {
protected:
    // Runs the whole cycle and stops at the first step that fails. The name is read after commit,
    // because commit may still move on to another number.
    bool writeNew(const std::string& name, const std::string& bytes, std::string* got = nullptr) {
        PartFile f;
        if (!f.create(path(name)) || !f.write(bytes.data(), bytes.size()) || !f.commit())
            return false;
        if (got)
            *got = std::filesystem::path(f.path()).filename().string();
        return true;
    }
};

TEST(NumberedPath, PutsTheNumberBeforeTheExtension) {
    struct Case {
        const char* path;
        int n;
        const char* expected;
    };
    // Number 1 leaves the path as it is. The last dot of the file name starts the extension, so
    // a.b.pdf gives a.b_2.pdf; a dot in a folder name or at the very start of the file name does
    // not count, so /e/.pdf gives /e/.pdf_2.
    const Case cases[] = {
        {"/e/A1.pdf", 1, "/e/A1.pdf"},           {"/e/A1.pdf", 2, "/e/A1_2.pdf"},
        {"/e/A1.pdf", 12, "/e/A1_12.pdf"},       {"/e/shop", 2, "/e/shop_2"},
        {"/e.d/shop", 3, "/e.d/shop_3"},         {"/e/.pdf", 2, "/e/.pdf_2"},
        {"/e/a.b.pdf", 2, "/e/a.b_2.pdf"},       {"A1.pdf", 2, "A1_2.pdf"},
        {"/e/カード.pdf", 2, "/e/カード_2.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberedPath(c.path, c.n), c.expected) << c.path << " " << c.n;
}

TEST_F(PartFileTest, TakesTheFirstFreeNameAndReplacesNothing) {
    struct Case {
        std::vector<std::string> present;
        std::string expected;
    };
    // The lowest free number wins, even in a gap: with A1 and A1_3 present the result is A1_2.
    const std::vector<Case> cases = {
        {{}, "A1.pdf"},
        {{"A1.pdf"}, "A1_2.pdf"},
        {{"A1.pdf", "A1_2.pdf"}, "A1_3.pdf"},
        {{"A1.pdf", "A1_3.pdf"}, "A1_2.pdf"},
        // A file half-written by another run keeps its name for that run.
        {{"A1.pdf.part"}, "A1_2.pdf"},
    };
    for (const Case& c : cases) {
        // Files left by the previous case would count as taken names in this one.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        for (const std::string& p : c.present)
            write(p, "shop's own " + p);
        std::string got;
        ASSERT_TRUE(writeNew("A1.pdf", "new", &got));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(read(got), "new");
        for (const std::string& p : c.present)
            EXPECT_EQ(read(p), "shop's own " + p);
    }
}

TEST_F(PartFileTest, ALinkCountsAsTaken) {
    // Even one that points nowhere: a file written there would replace what
    // it names.
    ASSERT_EQ(::symlink((m_dir / "elsewhere.pdf").c_str(), path("A1.pdf").c_str()), 0);
    std::string got;
    ASSERT_TRUE(writeNew("A1.pdf", "new", &got));
    EXPECT_EQ(got, "A1_2.pdf");
    // exists follows the link, so this shows that nothing was written through it.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "elsewhere.pdf"));
}

TEST_F(PartFileTest, IsOnlyAPartFileUntilCommitted) {
    PartFile f;
    ASSERT_TRUE(f.create(path("A1.pdf")));
    // The large write has to reach the disk before commit, while the short one after it can still
    // sit in the buffer. The final comparison shows that commit flushes the rest and keeps the
    // order.
    const std::string big(200000, 'x'); // more than the buffer holds
    ASSERT_TRUE(f.write(big.data(), big.size()));
    ASSERT_TRUE(f.write("end", 3));
    EXPECT_EQ(names(), std::vector<std::string>{"A1.pdf.part"});
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(names(), std::vector<std::string>{"A1.pdf"});
    EXPECT_EQ(read("A1.pdf"), big + "end");
}

// A1.pdf was free at create, so the name has to be tested again at commit. Both A1 and A1_2 have
// appeared by then, and the part file becomes A1_3.
TEST_F(PartFileTest, ANameTakenMeanwhileGivesTheNextOne) {
    PartFile f;
    ASSERT_TRUE(f.create(path("A1.pdf")));
    ASSERT_TRUE(f.write("new", 3));
    write("A1.pdf", "came first");
    write("A1_2.pdf", "came second");
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(f.path(), path("A1_3.pdf"));
    EXPECT_EQ(read("A1.pdf"), "came first");
    EXPECT_EQ(read("A1_2.pdf"), "came second");
    EXPECT_EQ(read("A1_3.pdf"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"A1.pdf", "A1_2.pdf", "A1_3.pdf"}));
}

TEST_F(PartFileTest, AnUncommittedFileLeavesNothing) {
    {
        // Leaving the scope without a commit must remove the part file, just as discard does
        // below.
        PartFile f;
        ASSERT_TRUE(f.create(path("A1.pdf")));
        ASSERT_TRUE(f.write("half", 4));
    }
    EXPECT_TRUE(names().empty());
    PartFile g;
    ASSERT_TRUE(g.create(path("A1.pdf")));
    g.discard();
    EXPECT_TRUE(names().empty());
    // A commit after discard is refused and does not leave an empty file.
    EXPECT_FALSE(g.commit());
}

TEST_F(PartFileTest, AKilledWriterLeavesOnlyItsPartFile) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL runs no destructors, so the part file stays behind. _exit is reached only if
        // create or write failed; it skips the exit handlers copied from the parent, and the
        // parent then sees a normal exit and fails the test.
        PartFile f;
        if (f.create(path("A1.pdf")) && f.write("half", 4))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(names(), std::vector<std::string>{"A1.pdf.part"});
}

TEST_F(PartFileTest, AFullDiskFailsOnceAndLeavesNothing) {
    // A file size limit makes a write fail partway, as a full disk does.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // EFBIG instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again below.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    PartFile f;
    const bool created = f.create(path("A1.pdf"));
    const std::string chunk(30000, 'x');
    int accepted = 0;
    // Ten chunks make 300000 bytes, three times the limit, so the loop has to stop early even
    // though buffering delays the error.
    for (int i = 0; i < 10 && f.write(chunk.data(), chunk.size()); ++i)
        ++accepted;
    const bool committed = f.commit();
    // Limit and handler are restored before the first assertion that could return early, so later
    // tests do not inherit them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(created);
    // Buffered: the failure shows at the write that overflows the buffer.
    EXPECT_LT(accepted, 10);
    EXPECT_TRUE(f.failed());
    EXPECT_EQ(f.errorNumber(), EFBIG);
    EXPECT_NE(f.error().find("A1.pdf.part"), std::string::npos);
    // The first error sticks: further writes are refused, and commit has already failed for the
    // same reason.
    EXPECT_FALSE(f.write("x", 1));
    EXPECT_FALSE(committed);
    EXPECT_TRUE(names().empty());
}

// The missing folder is noticed at create, before a caller has produced any data, and a write
// after that is refused too.
TEST_F(PartFileTest, AMissingFolderIsRefusedAtCreate) {
    PartFile f;
    EXPECT_FALSE(f.create(path("no/such/A1.pdf")));
    EXPECT_EQ(f.errorNumber(), ENOENT);
    EXPECT_FALSE(f.write("x", 1));
    EXPECT_TRUE(names().empty());
}

} // namespace
} // namespace mimosa::test
