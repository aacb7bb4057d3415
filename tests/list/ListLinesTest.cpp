/*
 * Checks the fixed-width CP932 lines of the property list and the sorted container that holds
 * them. BuildListLine turns a record into text; ListLines keeps such lines in LineLess order with
 * a slot number beside each. The mark is the last character of the text itself, ・ or ★, so
 * comparing, marking and counting all depend on finding that character correctly. Row numbers
 * shift with inserts and removals, while a slot stays with its line.
 */
#include "list/ListLines.h"

#include "model/Cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace mimosa::test {

using list::BuildListLine;
using list::LineColumns;
using list::LineLess;
using list::ListLines;
using model::cp932::fromUtf8;

namespace {

model::BukkenRecord record(const std::string& code, const std::string& nameUtf8,
                           const std::string& roomUtf8) {
    model::BukkenRecord r;
    // The code is not converted as the other two fields are, so callers pass plain ASCII.
    r.Code = model::FitCode(code);
    r.BuildingName = fromUtf8(nameUtf8);
    r.RoomNo = fromUtf8(roomUtf8);
    return r;
}

std::string utf8(const std::string& cp932) {
    return model::cp932::toUtf8(cp932);
}

} // namespace

struct LineCase {
    const char* what;
    std::string code, name, room; // UTF-8 except where raw bytes are the point
    // With raw set, name and room skip fromUtf8, which lets a case hold broken byte sequences that
    // no UTF-8 text stands for.
    bool raw;
    std::string expectedUtf8;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class BuildListLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(BuildListLineTest, FieldsStandInTheirColumns) {
    const LineCase& c = GetParam();
    model::BukkenRecord r;
    r.Code = model::FitCode(c.code);
    r.BuildingName = c.raw ? c.name : fromUtf8(c.name);
    r.RoomNo = c.raw ? c.room : fromUtf8(c.room);
    const std::string line = BuildListLine(r);
    EXPECT_EQ(utf8(line), c.expectedUtf8) << c.what;
    // Counted in CP932 bytes, where a byte is a column: 7 for code and gap, 17 for name and gap, 5
    // for room and 2 for the mark make 31. A character that would straddle a field's end is left
    // out whole and blanks fill its place.
    EXPECT_EQ(line.size(), static_cast<std::size_t>(LineColumns)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuildListLineTest,
    testing::Values(LineCase{"plain", "A001", "コーポ", "102", false,
                             "A001   コーポ           102  ・"},
                    LineCase{"18-column name cut to 16", "A002", "サンプルマンション", "1", false,
                             "A002   サンプルマンショ 1    ・"},
                    LineCase{"name straddling column 16", "B1", "Aサンプルマンション", "2", false,
                             "B1     Aサンプルマンシ  2    ・"},
                    LineCase{"room straddling column 5", "C1", "X", "１２３", false,
                             "C1     X                １２ ・"},
                    LineCase{"empty fields", "", "", "", false, "                             ・"},
                    LineCase{"half-width katakana keep one column", "D1", "ｺｰﾎﾟｱｲｳｴｵｶｷｸｹｺｻｼｽ", "ｲ",
                             false, "D1     ｺｰﾎﾟｱｲｳｴｵｶｷｸｹｺｻｼ ｲ    ・"},
                    LineCase{"line break inside a name", "E1", "AB\r\nCD", "1", true,
                             "E1     AB  CD           1    ・"},
                    LineCase{"lone lead byte at the end", "F1", "AB\x82", "\x82", true,
                             "F1     AB               "
                             "     ・"},
                    LineCase{"lead byte without a trail byte", "G1",
                             std::string("\x82\x0a"
                                         "A"),
                             "1", true, "G1     ？A              1    ・"}),
    [](const testing::TestParamInfo<LineCase>& info) {
        // Test names may hold only ASCII letters, digits and underscores, so the index serves
        // instead of the descriptive text.
        return "case" + std::to_string(info.index);
    });

TEST(LineLess, FoldsSingleByteLettersOnly) {
    // ア is 83 41, ッ is 83 61: their trail bytes are the codes of 'A' and 'a'.
    const std::string a = BuildListLine(record("X", "ア", ""));
    const std::string b = BuildListLine(record("X", "ッ", ""));
    // If trail bytes were folded like letters, 41 and 61 would compare equal and this would fail.
    EXPECT_TRUE(LineLess(a, b));
    EXPECT_FALSE(LineLess(b, a));

    const std::string lower = BuildListLine(record("abc", "", ""));
    const std::string upper = BuildListLine(record("ABC", "", ""));
    // False in both directions means the two lines rank as equal, which a single check could not
    // show.
    EXPECT_FALSE(LineLess(lower, upper));
    EXPECT_FALSE(LineLess(upper, lower));
}

TEST(LineLess, MarkTakesNoPart) {
    ListLines lines;
    lines.add(BuildListLine(record("A1", "", "")), 0);
    // The stored line now ends in ★ and the fresh one in ・, yet neither may sort before the other.
    lines.markLine(0);
    EXPECT_FALSE(LineLess(lines.text(0), BuildListLine(record("A1", "", ""))));
    EXPECT_FALSE(LineLess(BuildListLine(record("A1", "", "")), lines.text(0)));
}

TEST(ListLines, InsertsInCaseInsensitiveOrder) {
    const char* codes[] = {"b2", "A10", "a1", "B1", "A_1", "1", "Z", "a2"};
    ListLines lines;
    int slot = 0;
    for (const char* c : codes)
        lines.addRecord(record(c, "", ""), slot++);
    std::vector<std::string> got;
    for (int i = 0; i < lines.size(); ++i)
        got.push_back(lines.text(i).substr(0, 6));
    // The blank padding sorts before digits, so a1 precedes A10, and the underscore sorts after
    // digits, so A_1 follows a2.
    const std::vector<std::string> want = {"1     ", "a1    ", "A10   ", "a2    ",
                                           "A_1   ", "B1    ", "b2    ", "Z     "};
    EXPECT_EQ(got, want);
}

TEST(ListLines, EqualLinesKeepTheirOrderOfArrival) {
    ListLines lines;
    // The slots 7, 3, 5 are out of order on purpose: sorting ties by slot, or by the exact case of
    // the code, would give other rows.
    EXPECT_EQ(lines.addRecord(record("K1", "同じ", "1"), 7), 0);
    EXPECT_EQ(lines.addRecord(record("k1", "同じ", "1"), 3), 1);
    EXPECT_EQ(lines.addRecord(record("K1", "同じ", "1"), 5), 2);
    EXPECT_EQ(lines.slot(0), 7);
    EXPECT_EQ(lines.slot(1), 3);
    EXPECT_EQ(lines.slot(2), 5);
}

TEST(ListLines, ManyInsertsEndSortedAtTheReturnedPlaces) {
    std::vector<int> order(3000);
    std::iota(order.begin(), order.end(), 0);
    // The fixed seed repeats the same order on each run with a given standard library.
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    ListLines lines;
    for (int slot : order) {
        char code[8];
        // Slots stay below 3000, so a code is one letter and four digits; with the terminator it
        // takes 6 of the 8 bytes, and no two codes are alike.
        std::snprintf(code, sizeof code, "%c%04d", 'A' + slot % 26, slot);
        const std::string text = BuildListLine(record(code, "ビル", "1"));
        const int at = lines.add(text, slot);
        ASSERT_EQ(lines.text(at), text);
        ASSERT_EQ(lines.slot(at), slot);
    }
    for (int i = 1; i < lines.size(); ++i)
        ASSERT_FALSE(LineLess(lines.text(i), lines.text(i - 1))) << i;
}

// Five lines added out of order. Sorted, rows 0 to 4 are A1, B2, C3, D4, E5, and their slots are
// 1, 3, 0, 4, 2.
class FiveLines : public testing::Test {
protected:
    void SetUp() override {
        const char* codes[] = {"C3", "A1", "E5", "B2", "D4"};
        for (int slot = 0; slot < 5; ++slot)
            lines.addRecord(record(codes[slot], "ハイツ", "10" + std::to_string(slot)), slot);
    }
    std::string marks() const {
        std::string m;
        for (int i = 0; i < lines.size(); ++i)
            m += lines.isMarked(i) ? '*' : '.';
        return m;
    }
    ListLines lines;
};

TEST_F(FiveLines, MarkOperationsKeepTheCount) {
    EXPECT_EQ(marks(), ".....");
    EXPECT_TRUE(lines.markLine(1));
    // The result tells whether the mark changed; a repeated call must not count the line twice.
    EXPECT_FALSE(lines.markLine(1));
    lines.toggleMark(3);
    EXPECT_EQ(marks(), ".*.*.");
    EXPECT_EQ(lines.markedCount(), 2);

    lines.invertMarks();
    EXPECT_EQ(marks(), "*.*.*");
    EXPECT_EQ(lines.markedCount(), 3);

    lines.toggleMark(0);
    EXPECT_EQ(lines.markedCount(), 2);
    EXPECT_FALSE(lines.unmarkLine(0));
    EXPECT_TRUE(lines.unmarkLine(2));
    EXPECT_EQ(marks(), "....*");
    EXPECT_EQ(lines.markedCount(), 1);

    lines.markAll();
    EXPECT_EQ(marks(), "*****");
    EXPECT_EQ(lines.markedCount(), 5);
    lines.clearMarks();
    EXPECT_EQ(marks(), ".....");
    EXPECT_EQ(lines.markedCount(), 0);
}

TEST_F(FiveLines, MarkReplacesTheLastCharacterOnly) {
    const std::string before = lines.text(2);
    lines.markLine(2);
    // Both marks take two bytes, so the length stays the same and the text before them can be
    // compared directly.
    EXPECT_EQ(lines.text(2).substr(0, before.size() - 2), before.substr(0, before.size() - 2));
    EXPECT_EQ(utf8(lines.text(2).substr(before.size() - 2)), "★");
    EXPECT_EQ(lines.slot(2), 0); // C3 is slot 0
}

TEST_F(FiveLines, MarkedSlotsFollowTheList) {
    lines.markLine(4); // E5, slot 2
    lines.markLine(0); // A1, slot 1
    lines.markLine(2); // C3, slot 0
    // Slots come in row order, not in the order of marking.
    EXPECT_EQ(lines.markedSlots(), (std::vector<int>{1, 0, 2}));
}

TEST_F(FiveLines, RemovingAMarkedLineLowersTheCount) {
    lines.markLine(1);
    lines.markLine(2);
    lines.remove(1);
    // Row 1 was B2. C3 moves up into its place and keeps its mark.
    EXPECT_EQ(lines.markedCount(), 1);
    EXPECT_EQ(lines.size(), 4);
    lines.remove(0);
    EXPECT_EQ(lines.markedCount(), 1);
}

TEST(ListLines, MarkIsTheLastCharacterNotTheLastTwoBytes) {
    // X, ＝ (81 81), then a lone 9A: the bytes end in 81 9A (★) but the last
    // character is not one.
    ListLines lines;
    lines.add("X\x81\x81\x9a", 0);
    EXPECT_FALSE(lines.isMarked(0));
    EXPECT_EQ(lines.markedCount(), 0);
    EXPECT_FALSE(lines.markLine(0));
    lines.toggleMark(0);
    // The lone byte gives way to the two bytes of ・, so the line grows from 4 to 5 bytes.
    EXPECT_EQ(lines.text(0), "X\x81\x81\x81\x45");
    EXPECT_EQ(lines.markedCount(), 0);
}

TEST(ListLines, LinesAddedAfterRemovalsKeepTheirOwnTextAndSlot) {
    ListLines lines;
    for (int slot = 0; slot < 6; ++slot)
        lines.addRecord(record("M" + std::to_string(slot), "", ""), slot);
    lines.markLine(4);
    lines.remove(1); // M1
    // M4 was added at row 4 but stands at row 3 once M1 is gone.
    lines.remove(3); // M4, marked
    EXPECT_EQ(lines.markedCount(), 0);
    EXPECT_EQ(lines.addRecord(record("M10", "", ""), 10), 1);
    EXPECT_EQ(lines.addRecord(record("A", "", ""), 11), 0);
    std::vector<std::pair<std::string, int>> got;
    for (int i = 0; i < lines.size(); ++i)
        got.emplace_back(lines.text(i).substr(0, 3), lines.slot(i));
    const std::vector<std::pair<std::string, int>> want = {{"A  ", 11}, {"M0 ", 0}, {"M10", 10},
                                                           {"M2 ", 2},  {"M3 ", 3}, {"M5 ", 5}};
    EXPECT_EQ(got, want);
    // Row 4 now holds M3; no mark may linger at the row where M4 once was.
    EXPECT_FALSE(lines.isMarked(4));
}

} // namespace mimosa::test
