/*
 * Checks the text form in which single items are stored, one per line: numbers, flags, quoted
 * texts and six-byte codes. Tables of cases drive the reader and the writer separately, and
 * further tests send values through both to show that they come back unchanged. The reader cases
 * are followed by a known line, which proves that good and bad items alike leave the reader at the
 * start of the next one. The last test compares the reader's float rounding with std::from_chars.
 */
#include "model/ItemIO.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace mimosa::test {

using namespace model;
namespace {

enum class Kind { Int16, Int32, Float, Text, Code };

struct ReadCase {
    // Becomes part of the test's name, so it must be unique within the table and hold just
    // letters, digits and underscores.
    const char* name;
    bool settings; // settings file mode: blank lines before an item are skipped
    Kind kind;
    std::string input; // the item, then a line " 9 " that must be read next
    bool ok;
    std::string value; // what the target holds afterwards (unchanged on failure)
};

// Reads one item of the given kind and returns the target as text, so one table can hold all
// kinds. The targets start at 77 or "old"; getting these back after a failure shows that the
// reader did not touch them.
std::string readOne(ItemReader& r, Kind kind, bool& ok) {
    std::int16_t i16 = 77;
    std::int32_t i32 = 77;
    float f = 77;
    std::string t = "old";
    switch (kind) {
    case Kind::Int16:
        ok = r.readInt16(i16);
        return std::to_string(i16);
    case Kind::Int32:
        ok = r.readInt32(i32);
        return std::to_string(i32);
    case Kind::Float:
        ok = r.readFloat(f);
        // std::to_string() prints six decimals, which is why the table builds its expected float
        // values with the same call.
        return std::to_string(f);
    case Kind::Text:
        ok = r.readText(t);
        return t;
    case Kind::Code:
        ok = r.readCode(t);
        return t;
    }
    return {};
}

class ItemReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ItemReadTest, ReadsItemAndStepsToNextLine) {
    const ReadCase& c = GetParam();
    std::string data = c.input + " 9 \r\n";
    ItemReader r(data, c.settings);
    bool ok = false;
    EXPECT_EQ(readOne(r, c.kind, ok), c.value);
    EXPECT_EQ(ok, c.ok);
    // A malformed item must not be reported as the end of the data, since another line follows.
    EXPECT_FALSE(r.hitEnd());
    std::int16_t next = 0;
    // Reading the 9 works after failed items too: a bad item uses up its line, so one damaged
    // value does not shift those behind it.
    EXPECT_TRUE(r.readInt16(next));
    EXPECT_EQ(next, 9);
}

// Three rules show in these cases. Out-of-range numbers fail instead of wrapping: 32768 for an
// Int16 leaves 77. Fractions round half to even, so 2.5 gives 2. Inside quotes, commas and line
// breaks belong to the text, and whatever follows the closing quote is dropped up to the line end.
// In settings mode two empty lines and one of blanks are passed over to reach 8000, while in data
// mode an empty line reads as 0.
const ReadCase kReadCases[] = {
    {"Rent", false, Kind::Int32, " 50000 \r\n", true, "50000"},
    {"Negative", false, Kind::Int16, "-5 \r\n", true, "-5"},
    {"Flag", true, Kind::Int16, "-1\r\n", true, "-1"},
    {"EmptyLineIsZero", false, Kind::Int16, "\r\n", true, "0"},
    {"Int16Max", false, Kind::Int16, " 32767 \r\n", true, "32767"},
    {"Int16Min", false, Kind::Int16, "-32768 \r\n", true, "-32768"},
    {"Int16TooLarge", false, Kind::Int16, " 32768 \r\n", false, "77"},
    {"Int32Max", false, Kind::Int32, " 2147483647 \r\n", true, "2147483647"},
    {"Int32TooLarge", false, Kind::Int32, " 2147483648 \r\n", false, "77"},
    {"HugeNumber", false, Kind::Int32, " 1e20 \r\n", false, "77"},
    {"Letters", true, Kind::Int16, "abc\r\n", false, "77"},
    {"TrailingLetters", false, Kind::Int16, " 12abc \r\n", false, "77"},
    {"CommaEndsNumber", false, Kind::Int16, " 1,2,3\r\n", true, "1"},
    {"HalfToEven", false, Kind::Int16, " 2.5 \r\n", true, "2"},
    {"FloatNoLeadingZero", false, Kind::Float, " .5 \r\n", true, std::to_string(0.5f)},
    {"FloatNegative", false, Kind::Float, "-.5 \r\n", true, std::to_string(-0.5f)},
    {"FloatPlain", false, Kind::Float, " 1.25 \r\n", true, std::to_string(1.25f)},
    {"FloatTooLarge", false, Kind::Float, " 1e39 \r\n", false, std::to_string(77.0f)},
    {"FloatInfinityIsNoNumber", false, Kind::Float, " inf \r\n", false, std::to_string(77.0f)},
    {"SettingsSkipsBlankLines", true, Kind::Int32, "\r\n\r\n  \r\n 8000 \r\n", true, "8000"},
    {"Quoted", false, Kind::Text, "\"abc\"\r\n", true, "abc"},
    {"QuotedEmpty", false, Kind::Text, "\"\"\r\n", true, ""},
    {"QuotedKeepsBreaksAndCommas", false, Kind::Text, "\"a,b\r\nc\r\r\nd\r\n\"\r\n", true,
     "a,b\r\nc\r\r\nd\r\n"},
    {"QuotedLeadingSpaces", false, Kind::Text, "   \"x y\"\r\n", true, "x y"},
    {"RestOfLineIgnored", false, Kind::Text, "\"x\",\"y\"\r\n", true, "x"},
    {"UnquotedToComma", false, Kind::Text, "abc,def\r\n", true, "abc"},
    {"UnquotedToLineEnd", false, Kind::Text, "abc def\r\n", true, "abc def"},
    {"QuotedSettingsSkipsBlankLines", true, Kind::Text, "\r\n\"t\"\r\n", true, "t"},
    {"NotCp932PassesThrough", false, Kind::Text, "\"\x80\xA0\xFD\xFF\x81\"\r\n", true,
     "\x80\xA0\xFD\xFF\x81"},
    {"ShortCodeFilled", false, Kind::Code, "\"A1\"\r\n", true, "A1    "},
    {"LongCodeCut", false, Kind::Code, "\"ABCDEFGH\"\r\n", true, "ABCDEF"},
    {"EmptyCodeIsSixSpaces", false, Kind::Code, "\"\"\r\n", true, "      "},
};

INSTANTIATE_TEST_SUITE_P(Items, ItemReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemReader, DataFileKeepsEmptyLineAsItem) {
    ItemReader r("\r\n 7 \r\n", false);
    // Both start at 1 so that the 0 expected in `a` proves that the empty line was stored as a
    // value. In settings mode the first read would skip that line and return 7.
    std::int16_t a = 1, b = 1;
    EXPECT_TRUE(r.readInt16(a));
    EXPECT_TRUE(r.readInt16(b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 7);
}

TEST(ItemReader, EndOfDataFailsAndIsToldApart) {
    ItemReader r(" 1 \r\n", false);
    std::int16_t v = 5;
    EXPECT_TRUE(r.readInt16(v));
    // The value from the first read stays in `v`, and hitEnd() separates running out of data from
    // a malformed number.
    EXPECT_FALSE(r.readInt16(v));
    EXPECT_TRUE(r.hitEnd());
    EXPECT_EQ(v, 1);

    // Skipping blank lines runs into the end here, which must count as the end of the data and not
    // as an empty text.
    ItemReader settings("\r\n\r\n", true);
    std::string t = "old";
    EXPECT_FALSE(settings.readText(t));
    EXPECT_TRUE(settings.hitEnd());
    EXPECT_EQ(t, "old");
}

TEST(ItemReader, UnclosedQuoteRunsOutOfData) {
    ItemReader r("\"abc\r\n 1 \r\n", false);
    std::string t = "old";
    // The search for the closing quote takes in the following line as well. The partial text is
    // not handed out, so the old value remains.
    EXPECT_FALSE(r.readText(t));
    EXPECT_TRUE(r.hitEnd());
    EXPECT_EQ(t, "old");
}

TEST(ItemReader, LastLineWithoutLineEnd) {
    ItemReader r(" 5 ", false);
    std::int16_t v = 0;
    EXPECT_TRUE(r.readInt16(v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(r.atEnd());
    // The last item needs no line end, but the end of a record is a line of its own, and none is
    // left here.
    EXPECT_FALSE(r.readEndOfRecord());
}

struct WriteCase {
    const char* name;
    std::string (*write)();
    std::string expected;
};

// Gives `f` a writer on an empty string and returns what it appended, so each case holds the exact
// bytes of a single call.
template <typename F> std::string written(F f) {
    std::string out;
    ItemWriter w(out);
    f(w);
    return out;
}

// Numbers carry a blank in the place of the sign or a minus, and a blank after the digits; flags
// have neither. The zero before a decimal point is left out, so 0.5 becomes " .5 ". The format has
// no escape for a quote, so a quote inside a text becomes the two-byte character 81 68.
const WriteCase kWriteCases[] = {
    {"Rent", [] { return written([](ItemWriter& w) { w.number(std::int32_t{50000}); }); },
     " 50000 \r\n"},
    {"Zero", [] { return written([](ItemWriter& w) { w.number(std::int32_t{0}); }); }, " 0 \r\n"},
    {"Negative", [] { return written([](ItemWriter& w) { w.number(std::int16_t{-5}); }); },
     "-5 \r\n"},
    {"Int32Min", [] { return written([](ItemWriter& w) { w.number(std::int32_t{INT32_MIN}); }); },
     "-2147483648 \r\n"},
    {"Half", [] { return written([](ItemWriter& w) { w.number(0.5f); }); }, " .5 \r\n"},
    {"NegativeHalf", [] { return written([](ItemWriter& w) { w.number(-0.5f); }); }, "-.5 \r\n"},
    {"FloatWhole", [] { return written([](ItemWriter& w) { w.number(2.0f); }); }, " 2 \r\n"},
    {"FloatShortest", [] { return written([](ItemWriter& w) { w.number(1.25f); }); }, " 1.25 \r\n"},
    {"FloatTenth", [] { return written([](ItemWriter& w) { w.number(0.1f); }); }, " .1 \r\n"},
    {"FlagTrue", [] { return written([](ItemWriter& w) { w.flag(-1); }); }, "-1\r\n"},
    {"FlagFalse", [] { return written([](ItemWriter& w) { w.flag(0); }); }, "0\r\n"},
    {"Text", [] { return written([](ItemWriter& w) { w.text("a,b\r\nc"); }); }, "\"a,b\r\nc\"\r\n"},
    {"Empty", [] { return written([](ItemWriter& w) { w.text(""); }); }, "\"\"\r\n"},
    {"QuoteBecomesRightQuote", [] { return written([](ItemWriter& w) { w.text("say \"hi\""); }); },
     "\"say \x81\x68hi\x81\x68\"\r\n"},
    {"EndOfRecord", [] { return written([](ItemWriter& w) { w.endOfRecord(); }); }, "\r\n"},
};

class ItemWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ItemWriteTest, WritesTheForm) {
    EXPECT_EQ(GetParam().write(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemIO, QuotedTextWithQuoteSurvivesAsOneItem) {
    std::string out;
    ItemWriter w(out);
    // Written as it is, the inner quote would close the item after "a", and the reader would drop
    // the rest of the line.
    w.text("a\"b,c");
    w.number(std::int32_t{3});
    ItemReader r(out, false);
    std::string t;
    std::int32_t n = 0;
    ASSERT_TRUE(r.readText(t));
    ASSERT_TRUE(r.readInt32(n));
    // The literal is split because a hex escape takes in all hex digits that follow, and the "b"
    // would become part of \x68.
    EXPECT_EQ(t, "a\x81\x68"
                 "b,c");
    EXPECT_EQ(n, 3);
}

TEST(ItemIO, FloatsComeBackExactly) {
    for (float v : {0.0f, 0.5f, 1.0f, 1.5f, 2.5f, 9.5f, 99.9f, 1.234567f, -3.25f, 123456.7f}) {
        std::string out;
        ItemWriter(out).number(v);
        ItemReader r(out, false);
        float back = -1;
        ASSERT_TRUE(r.readFloat(back)) << out;
        // The comparison is exact on purpose: the writer must give enough digits to reach the same
        // float again, even for 123456.7f.
        EXPECT_EQ(back, v) << out;
    }
}

} // namespace
} // namespace mimosa::test

namespace mimosa::test {

using namespace model;
namespace {

// Short decimals take a quick path; it must round exactly as the general
// conversion does.
TEST(ItemReader, ShortDecimalsRoundLikeTheGeneralConversion) {
    std::vector<std::string> tokens;
    for (int m = 0; m < 20000; m += 7)
        for (int k = 0; k <= 4; ++k) {
            std::string digits = std::to_string(m);
            // Puts the point k places from the right: 1234 with k = 2 becomes "12.34". With no
            // more than k digits the point goes to the front without filling zeros, so 7 becomes
            // ".7", a form without a leading zero.
            if (k > 0)
                digits.insert(digits.size() > static_cast<std::size_t>(k) ? digits.size() - k : 0,
                              ".");
            tokens.push_back(digits);
            tokens.push_back("-" + digits);
        }
    // Values at the edge of float precision: 16777217 is 2^24 + 1, the first whole number a float
    // cannot hold, and lies halfway between its neighbours, so it must round to the even one,
    // 16777216.
    for (const char* t : {"9999999", "1677721.7", ".0000001", "8388609", "16777217", "0.1"})
        tokens.emplace_back(t);
    for (const auto& t : tokens) {
        float expected = 0;
        // from_chars() accepts no leading blank, so it gets the bare token; the reader gets the
        // same token dressed as a complete line.
        std::from_chars(t.data(), t.data() + t.size(), expected);
        std::string line = " " + t + " \r\n";
        ItemReader r(line, false);
        float got = -1;
        ASSERT_TRUE(r.readFloat(got)) << t;
        EXPECT_EQ(got, expected) << t;
    }
}

} // namespace
} // namespace mimosa::test
