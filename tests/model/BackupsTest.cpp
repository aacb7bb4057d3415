/*
 * Checks how backups of one file are named, shifted and dropped, using real files in a scratch
 * folder. The tests add backups with KeepBackup or MoveToBackup, then read the complete set back
 * as one comma-separated string, newest first, so that a wrong order, a gap or a surplus backup
 * shows in a single comparison.
 */
#include "model/Backups.h"

#include "TestSupport.h"
#include "Unprivileged.h"

#include <sys/stat.h>

namespace mimosa::test {
namespace {

using namespace model;

class BackupsTest : public ModelTest {
protected:
    // Backups of a.dat present, newest first; "-" for a missing age.
    std::string ages() const {
        std::string out;
        // Runs one age past the last one kept, so a backup that should have been dropped would
        // show up in the sixth field instead of "-".
        for (int age = 0; age < BackupsKept + 1; ++age) {
            const auto bytes = ReadWholeFile(BackupPath(path("a.dat"), age));
            out += (out.empty() ? "" : ",") + bytes.value_or("-");
        }
        return out;
    }
};

TEST_F(BackupsTest, NamesNewestFirst) {
    EXPECT_EQ(BackupPath("/f/BUKKEN.DAT"), "/f/BUKKEN.DAT.bak");
    EXPECT_EQ(BackupPath("/f/BUKKEN.DAT", 1), "/f/BUKKEN.DAT.bak.1");
    EXPECT_EQ(BackupPath("/f/MMZ01.INI", 4), "/f/MMZ01.INI.bak.4");
}

TEST_F(BackupsTest, EachNewBackupMovesTheOlderOnesDown) {
    for (const char* version : {"v1", "v2", "v3"})
        ASSERT_TRUE(KeepBackup(path("a.dat"), version));
    EXPECT_EQ(ages(), "v3,v2,v1,-,-,-");
}

TEST_F(BackupsTest, AFullSetDropsOnlyTheOldest) {
    for (const char* version : {"v1", "v2", "v3", "v4", "v5", "v6", "v7"})
        ASSERT_TRUE(KeepBackup(path("a.dat"), version));
    // Seven versions into five places: v6 pushes out v1 and v7 pushes out v2.
    EXPECT_EQ(ages(), "v7,v6,v5,v4,v3,-");
}

TEST_F(BackupsTest, TheSameBytesTwiceKeepOneBackup) {
    ASSERT_TRUE(KeepBackup(path("a.dat"), "old"));
    ASSERT_TRUE(KeepBackup(path("a.dat"), "damaged"));
    ASSERT_TRUE(KeepBackup(path("a.dat"), "damaged"));
    // The third call finds its bytes already in the newest backup and shifts nothing; otherwise
    // the set would read "damaged,damaged,old".
    EXPECT_EQ(ages(), "damaged,old,-,-,-,-");
}

TEST_F(BackupsTest, MoveTakesTheFileItselfAndKeepsTheOlderOnes) {
    ASSERT_TRUE(KeepBackup(path("a.dat"), "older"));
    write("a.dat", "unreadable");
    ASSERT_TRUE(MoveToBackup(path("a.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("a.dat")));
    EXPECT_EQ(ages(), "unreadable,older,-,-,-,-");
    // Nothing there: nothing moves.
    ASSERT_TRUE(MoveToBackup(path("a.dat")));
    EXPECT_EQ(ages(), "unreadable,older,-,-,-,-");
}

TEST_F(BackupsTest, ABackupThatCannotMoveIsNeverOverwritten) {
    ASSERT_TRUE(KeepBackup(path("a.dat"), "older"));
    // In a read-only folder the older backup cannot be renamed to make room. The call must then
    // fail, since writing on would destroy the one good copy.
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    WriteResult r;
    AsUnprivileged([&] { r = KeepBackup(path("a.dat"), "newer"); });
    chmod(m_dir.c_str(), 0755);
    EXPECT_FALSE(r);
    EXPECT_EQ(ages(), "older,-,-,-,-,-");
}

} // namespace
} // namespace mimosa::test
