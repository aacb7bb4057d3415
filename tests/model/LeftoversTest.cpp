/*
 * Checks which file names count as the program's own abandoned temporary files, and that a sweep
 * of a folder deletes those and nothing else. One table drives both halves: IsLeftoverName is
 * asked about the names as plain strings, then the same names are written to disk and
 * RemoveLeftovers is run over them. A row added to the table is therefore tested both ways.
 */
#include "model/Leftovers.h"

#include "TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace mimosa::test {
namespace {

using namespace model;

struct NameCase {
    const char* name;
    bool leftover;
};

// The rejected rows sit one step away from an accepted one: after a known name the suffix is six
// letters or digits, so abcde, abcdefg and abc-ef fail while a1B2c3 passes. Names must be
// distinct, as they become files in one folder.
const NameCase kNames[] = {
    {"BUKKEN.DAT.a1B2c3", true},
    {"MMZ01.INI.ZZZZZZ", true},
    {"BUKKEN.DAT.bak.x9y8z7", true},
    {"MMZ01.INI.bak.000000", true},
    {"temp.bmp.Qw3rTy", true},
    {"temp.bmp.part", true},
    {"A01B02.htm.abcdef", true},
    {"20240131.d00.abcdef", true},
    {"20240131.d.abcdef", true},
    {"A01B02.pdf.part", true},
    // Ours, but not temporary.
    {"BUKKEN.DAT", false},
    {"BUKKEN.DAT.bak", false},
    {"BUKKEN.DAT.bak.1", false},
    {"MMZ01.LCK", false},
    {"temp.bmp", false},
    {"A01B02.htm", false},
    {"20240131.d00", false},
    // Not ours.
    {"notes.txt.abcdef", false},
    {"BUKKEN.DAT.abcde", false},
    {"BUKKEN.DAT.abcdefg", false},
    {"BUKKEN.DAT.abc-ef", false},
    {"bukken.dat.abcdef", false},
    {"2024013.d00.abcdef", false},
    {"20240131.d1.abcdef", false},
    {".htm.abcdef", false},
    {"report.part", false},
    {"a.pdf.partial", false},
};

class LeftoverNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LeftoverNameTest, OnlyTheProgramsOwnTemporaryNames) {
    EXPECT_EQ(IsLeftoverName(GetParam().name), GetParam().leftover) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Leftovers, LeftoverNameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) {
                             // Googletest accepts only letters, digits and underscores here, so
                             // temp.bmp.part becomes temp_bmp_part. Two rows that differ in
                             // punctuation alone would collide.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

class LeftoversTest : public ModelTest {};

TEST_F(LeftoversTest, RemovesOnlyRegularFilesOfThoseNames) {
    for (const NameCase& c : kNames)
        write(c.name, "x");
    // Entries with a leftover's name that are not regular files stay.
    std::filesystem::create_directory(path("MMZ01.INI.dirdir"));
    // The target was written from the table and is a regular file, so a check that follows links
    // would delete this entry.
    std::filesystem::create_symlink(path("BUKKEN.DAT"), path("BUKKEN.DAT.linkab"));
    ASSERT_EQ(mkfifo(path("temp.bmp.fifo00").c_str(), 0644), 0);

    std::vector<std::string> removed = RemoveLeftovers(m_dir.string() + "/");
    // A folder is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected;
    for (const NameCase& c : kNames)
        if (c.leftover)
            expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    // The returned list is a claim; this looks at the disk itself.
    for (const NameCase& c : kNames)
        EXPECT_EQ(std::filesystem::exists(path(c.name)), !c.leftover) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(path("MMZ01.INI.dirdir")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("BUKKEN.DAT.linkab")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("temp.bmp.fifo00")));
}

TEST_F(LeftoversTest, AMissingFolderRemovesNothing) {
    EXPECT_TRUE(RemoveLeftovers(path("none") + "/").empty());
}

} // namespace
} // namespace mimosa::test
