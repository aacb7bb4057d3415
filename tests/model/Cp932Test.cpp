#include "model/Cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace mimosa::test {

using namespace model::cp932;
namespace {

struct RoundTrip {
    const char* utf8;
    std::string bytes;
};

// Characters that only the Microsoft table maps this way, and the NEC and
// IBM rows.
const RoundTrip kRoundTrips[] = {
    {"ミモザカード", "\x83\x7E\x83\x82\x83\x55\x83\x4A\x81\x5B\x83\x68"},
    {"～", "\x81\x60"}, // FULLWIDTH TILDE
    {"－", "\x81\x7C"}, // FULLWIDTH HYPHEN-MINUS
    {"∥", "\x81\x61"},  // PARALLEL TO
    {"￢", "\x81\xCA"}, // FULLWIDTH NOT SIGN
    {"①⑳", "\x87\x40\x87\x53"},
    {"Ⅰ", "\x87\x54"},
    {"㈱", "\x87\x8A"}, // NEC row 13
    {"ⅰ", "\xFA\x40"},  // IBM extension
    {"髙", "\xFB\xFC"}, // IBM extension
    {"ｱﾊﾟｰﾄ", "\xB1\xCA\xDF\xB0\xC4"},
    {"\x7F\r\n", "\x7F\r\n"},
};

TEST(Cp932, MicrosoftTableRoundTrips) {
    for (const auto& c : kRoundTrips) {
        bool replaced = true, valid = false;
        EXPECT_EQ(fromUtf8(c.utf8, &replaced), c.bytes) << c.utf8;
        EXPECT_FALSE(replaced) << c.utf8;
        EXPECT_EQ(toUtf8(c.bytes, &valid), c.utf8) << c.utf8;
        EXPECT_TRUE(valid) << c.utf8;
    }
}

TEST(Cp932, JisVariantsMapToTheSameBytes) {
    // Input methods on this platform may send the JIS forms.
    EXPECT_EQ(fromUtf8("〜"), "\x81\x60"); // WAVE DASH
    EXPECT_EQ(fromUtf8("−"), "\x81\x7C");  // MINUS SIGN
}

struct Unmappable {
    const char* utf8;
    std::string bytes;
};

const Unmappable kUnmappable[] = {
    {"😀", "\x81\x48"},
    {"a한b", "a\x81\x48"
             "b"},
    {"€10", "\x81\x48"
            "10"},
    {"\xE3"
     "a",
     "\x81\x48"
     "a"},                  // broken sequence: only the stray byte
    {"x\xC3", "x\x81\x48"}, // cut at the end
    {"\xF0\x9F\x98"
     "!",
     "\x81\x48!"}, // truncated four-byte form
};

TEST(Cp932, UnmappableBecomesFullWidthQuestionMark) {
    for (const auto& c : kUnmappable) {
        bool replaced = false;
        EXPECT_EQ(fromUtf8(c.utf8, &replaced), c.bytes) << c.utf8;
        EXPECT_TRUE(replaced) << c.utf8;
    }
}

struct Invalid {
    std::string bytes;
    const char* utf8;
};

const Invalid kInvalid[] = {
    {"\x80"
     "A",
     "\xEF\xBF\xBD"
     "A"},
    {"\x82", "\xEF\xBF\xBD"}, // lead byte at the end
    {"\x82"
     " x",
     "\xEF\xBF\xBD x"}, // impossible trail: the blank stays
    {"\x85\x40"
     "A",
     "\xEF\xBF\xBD"
     "A"}, // unassigned pair: one character
};

TEST(Cp932, InvalidBytesShowAsReplacementCharacter) {
    for (const auto& c : kInvalid) {
        bool valid = true;
        EXPECT_EQ(toUtf8(c.bytes, &valid), c.utf8);
        EXPECT_FALSE(valid);
    }
}

TEST(Cp932, Lengths) {
    const std::string s = fromUtf8("2LDKマンション");
    EXPECT_EQ(s.size(), 14u);
    EXPECT_EQ(charCount(s), 9u);
    EXPECT_EQ(charCount("\x82"), 1u);
    EXPECT_EQ(charLength("\x82\xA0", 0), 2u);
    EXPECT_EQ(charLength("a\x82", 1), 1u);
}

TEST(Cp932, LongTextConverts) {
    std::string utf8;
    for (int i = 0; i < 2000; ++i)
        utf8 += "横浜市旭区上白根";
    const std::string bytes = fromUtf8(utf8);
    EXPECT_EQ(bytes.size(), 2000u * 16);
    EXPECT_EQ(toUtf8(bytes), utf8);
}

} // namespace
} // namespace mimosa::test
