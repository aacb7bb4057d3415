#include "model/TextRules.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace mimosa::test {

using namespace model;
namespace {

TEST(TextRules, EachTrimRemovesItsOwnBlanks) {
    const struct {
        std::string in, spaces, allBlanks, trailing;
    } cases[] = {
        {"  a b  ", "a b", "a b", "  a b"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {Sj("\t　 会社 名　 "), Sj("\t　 会社 名　"), Sj("会社 名"), Sj("\t　 会社 名　")},
        {Sj("　x　"), Sj("　x　"), "x", Sj("　x　")},
        // 0x81 0x40 is a full-width space only where a character starts: here
        // it is the trail byte of 院 (0x89 0x81) followed by "@".
        {"\x89\x81@ ", "\x89\x81@", "\x89\x81@", "\x89\x81@"},
        {Sj("ァ "), Sj("ァ"), Sj("ァ"), Sj("ァ")}, // trail byte 0x40
        {"A1    ", "A1", "A1", "A1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimSpaces(c.in), c.spaces) << cp932::toUtf8(c.in);
        EXPECT_EQ(TrimSpacesTabsAndFullWidthSpaces(c.in), c.allBlanks) << cp932::toUtf8(c.in);
        EXPECT_EQ(TrimTrailingSpaces(c.in), c.trailing) << cp932::toUtf8(c.in);
    }
}

TEST(TextRules, CaseOfLatinLettersLeavesTrailBytesAlone) {
    const struct {
        std::string in, upper, lower;
    } cases[] = {
        {"bg04.wmf", "BG04.WMF", "bg04.wmf"},
        {"A1b2", "A1B2", "a1b2"},
        // ヂ is 0x83 0x61: its trail byte is the code of "a"; ホ is 0x83 0x7A.
        {Sj("ヂ.bmp"), Sj("ヂ.BMP"), Sj("ヂ.bmp")},
        {Sj("ホZ"), Sj("ホZ"), Sj("ホz")},
        {Sj("ａｂ.Ｗmf"), Sj("ＡＢ.ＷMF"), Sj("ａｂ.ｗmf")},
        {Sj("ｱｲｳ"), Sj("ｱｲｳ"), Sj("ｱｲｳ")},
        {"\x82", "\x82", "\x82"}, // a lone lead byte at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCaseLatin(c.in), c.upper) << cp932::toUtf8(c.in);
        EXPECT_EQ(LowerCaseLatin(c.in), c.lower) << cp932::toUtf8(c.in);
    }
}

TEST(TextRules, EveryQuoteBecomesFullWidth) {
    EXPECT_EQ(ReplaceQuotes(Sj("\"ＡＢ\"不動産")), Sj("”ＡＢ”不動産"));
    EXPECT_EQ(ReplaceQuotes("\"\""), Sj("””"));
    EXPECT_EQ(ReplaceQuotes(""), "");
    // Even after a lead byte: a quote byte must never reach a stored text.
    EXPECT_EQ(ReplaceQuotes("\x82\""), std::string("\x82") + Sj("”"));
    std::string out = "x";
    AppendReplacingQuotes(out, "a\"b");
    EXPECT_EQ(out, Sj("xa”b"));
}

} // namespace
} // namespace mimosa::test
