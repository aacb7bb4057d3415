#include "model/StoredFiles.h"

#include "TestSupport.h"
#include "Unprivileged.h"
#include "model/Leftovers.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mimosa::test {
namespace {

using namespace model;

// A full list of properties of the given rent.
void fillList(std::int32_t rent) {
    AppState& st = State();
    for (int i = 0; i < MaxRecords; ++i) {
        BukkenRecord& r = st.PropertyList[std::size_t(i)];
        r = SampleRecord();
        r.Code = FitCode("A" + std::to_string(10000 + i));
        r.Rent = rent + i;
    }
    st.RecordCount = MaxRecords;
}

class StoredFilesTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        InitDefaults();
        m_events.clear();
    }
    SaveOutcome saveReadOnly(StoredFile file) {
        EXPECT_EQ(chmod(m_dir.c_str(), 0555), 0);
        SaveOutcome out;
        AsUnprivileged([&] { out = SaveStoredFile(file); });
        chmod(m_dir.c_str(), 0755);
        return out;
    }
};

TEST_F(StoredFilesTest, OnlyTheFirstFailureOfARunIsToBeTold) {
    for (StoredFile file : {StoredFile::PropertyList, StoredFile::Settings}) {
        ASSERT_TRUE(SaveStoredFile(file).result);
        EXPECT_FALSE(HasUnsavedChanges(file));

        SaveOutcome first = saveReadOnly(file);
        EXPECT_FALSE(first.result);
        EXPECT_TRUE(first.firstFailure);
        EXPECT_TRUE(HasUnsavedChanges(file));
        SaveOutcome again = saveReadOnly(file);
        EXPECT_FALSE(again.result);
        EXPECT_FALSE(again.firstFailure);

        // A save that works ends the run; the next failure is told again.
        SaveOutcome fixed = SaveStoredFile(file);
        EXPECT_TRUE(fixed.result);
        EXPECT_FALSE(HasUnsavedChanges(file));
        EXPECT_TRUE(saveReadOnly(file).firstFailure);
    }
}

TEST_F(StoredFilesTest, FailureTextNamesTheFileAndTheReason) {
    const SaveOutcome out = saveReadOnly(StoredFile::Settings);
    EXPECT_EQ(SaveFailureText(StoredFile::Settings, out.result),
              "設定を保存できませんでした\r\n" + path("MMZ01.INI") +
                  "\r\n理由: アクセスが許可されていません");
    WriteResult full{false, "x", ENOSPC};
    EXPECT_EQ(SaveFailureText(StoredFile::PropertyList, full),
              "物件データを保存できませんでした\r\n" + path("BUKKEN.DAT") +
                  "\r\n理由: ディスクの空きがありません");
}

TEST_F(StoredFilesTest, FileHoldsMemoryComparesTheBytes) {
    EXPECT_FALSE(FileHoldsMemory(StoredFile::PropertyList)); // no file yet
    fillList(50000);
    ASSERT_TRUE(SaveStoredFile(StoredFile::PropertyList).result);
    EXPECT_TRUE(FileHoldsMemory(StoredFile::PropertyList));
    State().PropertyList[7].Rent = 1;
    EXPECT_FALSE(FileHoldsMemory(StoredFile::PropertyList));
}

TEST_F(StoredFilesTest, AnOldVersionThatCouldNotBeKeptStopsEverySave) {
    write("BUKKEN.DAT", "damaged bytes");
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    WriteResult kept, saved;
    AsUnprivileged([&] {
        kept = KeepOldVersion(StoredFile::PropertyList, nullptr);
        saved = SaveStoredFile(StoredFile::PropertyList).result;
    });
    chmod(m_dir.c_str(), 0755);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(saved);
    EXPECT_EQ(read("BUKKEN.DAT"), "damaged bytes");
    // Once the folder takes files again, the old file is moved aside first.
    ASSERT_TRUE(SaveStoredFile(StoredFile::PropertyList).result);
    EXPECT_EQ(read("BUKKEN.DAT.bak"), "damaged bytes");
    EXPECT_EQ(read("BUKKEN.DAT"), SerializePropertyData(State().PropertyList, 0));
}

// Runs body in a child process; its exit status, or -1 when it was killed.
int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A few hundred rounds (fewer in a sanitizer build, which only looks for
// memory faults here); MIMOSA_KILL_ROUNDS asks for another number.
int killRounds() {
    if (const char* asked = std::getenv("MIMOSA_KILL_ROUNDS"))
        return std::atoi(asked);
#if defined(__SANITIZE_ADDRESS__)
    return 50;
#else
    return 200;
#endif
}

TEST_F(StoredFilesTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewFile) {
    // Two versions of a full list; a child saves them in turn until killed.
    fillList(40000);
    std::vector<BukkenRecord> other = State().PropertyList;
    const std::string a = SerializePropertyData(other, MaxRecords);
    fillList(90000);
    const std::string b = SerializePropertyData(State().PropertyList, MaxRecords);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveStoredFile(StoredFile::PropertyList).result);
    const long oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();

    // Each round lets the child finish none or one save (it says so on a
    // pipe), then kills it somewhere in the next, so both sides of the rename
    // are hit whatever the disk's speed.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> finished(0, 1);
    std::uniform_int_distribution<long> wait(0, std::clamp(oneSave, 1000L, 50000L));
    const int rounds = killRounds();
    int sawA = 0, sawB = 0;
    for (int round = 0; round < rounds; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(saved[0]);
            for (;;) {
                std::swap(State().PropertyList, other);
                SaveStoredFile(StoredFile::PropertyList);
                (void)!::write(saved[1], "s", 1);
            }
        }
        close(saved[1]);
        char c;
        for (int n = finished(random); n > 0; --n)
            ASSERT_EQ(::read(saved[0], &c, 1), 1);
        usleep(useconds_t(wait(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(saved[0]);
        const std::string now = read("BUKKEN.DAT");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        (now == a ? sawA : sawB)++;
        // The next start removes what the kill left, and nothing else.
        RemoveLeftovers(m_dir.string() + "/");
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        ASSERT_EQ(names, std::vector<std::string>{"BUKKEN.DAT"}) << "round " << round;
        // The file holds b again for the next child's first save.
        if (now == a) {
            ASSERT_TRUE(WriteFileAtomic(PropertyFilePath(), b));
        }
    }
    // The kills landed on both sides of the rename.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

// A file system that is really full: a small tmpfs in a mount namespace of a
// child's own (root only); elsewhere a file size limit, which fails a write
// the same way part-way through.
TEST_F(StoredFilesTest, AFullDiskKeepsTheOldFileAndSaysSo) {
    const std::string old = "old list\r\n";
    const std::string folder = path("small");
    std::filesystem::create_directory(folder);
    fillList(50000);
    const int status = inChild([&] {
        bool mounted = unshare(CLONE_NEWNS) == 0 &&
                       mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit small {
                4096, 4096
            };
            setrlimit(RLIMIT_FSIZE, &small);
        }
        State().AppPath = folder + "/";
        if (!WriteFileAtomic(PropertyFilePath(), old))
            return 10;
        const SaveOutcome out = SaveStoredFile(StoredFile::PropertyList);
        if (out.result || !out.firstFailure)
            return 11;
        if (ReadWholeFile(PropertyFilePath()) != old)
            return 12;
        if (std::distance(std::filesystem::directory_iterator(folder), {}) != 1)
            return 13;
        const int expected = mounted ? ENOSPC : EFBIG;
        if (out.result.errorNumber != expected)
            return 14;
        if (SaveFailureText(StoredFile::PropertyList, out.result).find(ReasonText(expected)) ==
            std::string::npos)
            return 15;
        return mounted ? 0 : 1;
    });
    EXPECT_TRUE(status == 0 || status == 1) << "step " << status;
    if (status == 1)
        GTEST_SKIP() << "no tmpfs here: tried with a file size limit";
}

} // namespace
} // namespace mimosa::test
