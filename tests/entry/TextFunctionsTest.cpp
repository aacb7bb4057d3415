/*
 * Checks three text functions, WrapText, PadToWidth and CountLineBreaks, on CP932 strings, where
 * widths are counted in bytes: two for a full-width character, one for half-width kana. Wrapping
 * and padding run over tables of named cases, each becoming its own test. A further test checks
 * wrapping by its rules instead of by a fixed result.
 */
#include "entry/TextFunctions.h"

#include "model/Cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace mimosa::test {

using namespace entry;
namespace {

std::string Sj(const std::string& utf8) {
    return model::cp932::fromUtf8(utf8);
}

// Repeats whole strings, so a multi-byte UTF-8 character stays intact when the result goes to Sj;
// a count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct WrapCase {
    const char* name;
    std::string text; // CP932
    int width;
    std::string expected;
};

// The widest line takes 17 bytes, so wrapping at 20 must leave it alone, including the doubled CR.
// Must stay above kWrapCases, which copies it during static initialisation.
const std::string kFacilities = Sj("鉄筋コンクリート\r\n４階建\r\r\n６畳、4.5帖、台所\r\n");

// A character that would cross the width moves down whole: "a" and nine full-width characters take
// 19 bytes, so the tenth starts a new line. A CR without LF counts as one byte: 19 letters and a
// CR fill 20.
const WrapCase kWrapCases[] = {
    {"Empty", "", 20, ""},
    {"Exactly20Bytes", Repeat("a", 20), 20, Repeat("a", 20)},
    {"TwentyOneBytes", Repeat("a", 21), 20, Repeat("a", 20) + "\r\na"},
    {"ElevenFullWidth", Sj(Repeat("あ", 11)), 20, Sj(Repeat("あ", 10) + "\r\nあ")},
    {"HalfThenTenFullWidth", Sj("a" + Repeat("あ", 10)), 20, Sj("a" + Repeat("あ", 9) + "\r\nあ")},
    {"FortyFiveHalfWidth", Repeat("x", 45), 20,
     Repeat("x", 20) + "\r\n" + Repeat("x", 20) + "\r\n" + Repeat("x", 5)},
    {"EndsWithLineBreak", "abc\r\n", 20, "abc\r\n"},
    {"BeginsWithLineBreak", "\r\nabc", 20, "\r\nabc"},
    {"OnlyLineBreak", "\r\n", 20, "\r\n"},
    {"DefaultFacilitiesUnchanged", kFacilities, 20, kFacilities},
    {"EachLineWrappedAlone", Repeat("a", 25) + "\r\n" + Sj(Repeat("い", 12)), 20,
     Repeat("a", 20) + "\r\naaaaa\r\n" + Sj(Repeat("い", 10) + "\r\nいい")},
    {"LongLineOfFullWidthAfterHalf", Sj("1" + Repeat("う", 25)), 20,
     Sj("1" + Repeat("う", 9) + "\r\n" + Repeat("う", 10) + "\r\n" + Repeat("う", 6))},
    {"LoneCrIsPlainText", Repeat("b", 19) + "\r" + "cc", 20, Repeat("b", 19) + "\r\r\ncc"},
    {"WidthTwo", Sj("aあb"), 2, Sj("a\r\nあ\r\nb")},
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, Rebreaks) {
    const WrapCase& c = GetParam();
    const std::string once = WrapText(c.text, c.width);
    EXPECT_EQ(once, c.expected);
    // The entry form wraps the same fields again and again.
    EXPECT_EQ(WrapText(once, c.width), once);
}

// The case name becomes part of the test name, so it must be unique and hold only ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(TextFunctions, WrapTextTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrapText, NoLineWiderThanTheWidthAndNoCharacterCut) {
    const std::string text =
        Sj("横浜市旭区上白根町" + Repeat("ab九", 15) + "\r\n" + Repeat("ｶﾅ漢", 20));
    const std::string out = WrapText(text, 20);
    std::size_t start = 0;
    while (start <= out.size()) {
        // A byte search is enough, since no second byte of a CP932 character can be CR or LF.
        std::size_t end = out.find("\r\n", start);
        if (end == std::string::npos)
            end = out.size();
        std::string_view line(out.data() + start, end - start);
        EXPECT_LE(line.size(), 20u);
        for (std::size_t i = 0; i < line.size(); i += model::cp932::charLength(line, i)) {
            if (model::cp932::isLeadByte(static_cast<unsigned char>(line[i]))) {
                EXPECT_LT(i + 1, line.size()) << "split character";
            }
        }
        start = end + 2;
    }
}

struct PadCase {
    const char* name;
    std::string text;
    int width;
    std::string expected;
};

// A character that does not fit whole is replaced by a blank: at width 7, three full-width
// characters take 6 bytes and one space fills the last.
const PadCase kPadCases[] = {
    {"ShortFilled", "102", 5, "102  "},
    {"FullWidthCut", Sj("サンプルマンション"), 16, Sj("サンプルマンショ")},
    {"EmptyIsBlanks", "", 7, "       "},
    {"Exact", "2LDK", 4, "2LDK"},
    {"StraddlingCharacterBecomesBlank", Sj("サンプル"), 7, Sj("サンプ") + " "},
    {"StraddlingAfterHalfWidth", Sj("aあい"), 4, Sj("aあ") + " "},
    {"ZeroWidth", "abc", 0, ""},
    {"HalfWidthKana", Sj("ｱﾊﾟｰﾄ"), 3, Sj("ｱﾊﾟ")},
};

class PadToWidthTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadToWidthTest, ExactlyWidthBytes) {
    const PadCase& c = GetParam();
    const std::string out = PadToWidth(c.text, c.width);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(c.width));
}

INSTANTIATE_TEST_SUITE_P(TextFunctions, PadToWidthTest, ::testing::ValuesIn(kPadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    std::string text;
    int expected;
};

// Counts CR bytes, not CR LF pairs, so "\r\r\n" adds two.
TEST(CountLineBreaks, CountsEveryCr) {
    const CountCase cases[] = {
        {"", 0},          {"abc", 0},
        {"ab\r\ncd", 1},  {"a\r\r\nb\r\n", 3},
        {kFacilities, 4}, {Sj("日当たり良好\r\r\n駐車場は敷地内\r\n"), 3},
        {"\r", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountLineBreaks(c.text), c.expected) << c.text;
}

} // namespace
} // namespace mimosa::test
