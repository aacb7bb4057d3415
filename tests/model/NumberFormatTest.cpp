/*
 * Pins down how numbers become text and text becomes numbers: floats with at most seven
 * significant digits, doubles with at most fifteen, grouped thousands, leading-number parsing, and
 * rounding with its integer range checks. Many checks compare with fixed expected texts; others
 * format a value, read it back and format it again, because a stored value must not drift. One
 * test switches the process-wide numeric locale, which the other tests share, and puts it back at
 * its end.
 */
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace mimosa::test {

using namespace model;
namespace {

// withZero is the default result of FormatFloat; fileForm is the result with false as second
// argument, which drops the zero before the point: 0.5 gives "0.5" and ".5". A plain zero stays
// "0" in both.
struct FloatCase {
    float v;
    const char* withZero;
    const char* fileForm;
};

// Digits beyond the seventh are rounded and then filled with zeros, so 12345678 ends in 680 and
// the largest float keeps 3402823 followed by zeros. NaN is written as "0", so the text is a
// number in every row.
const FloatCase kFloats[] = {
    {0.0f, "0", "0"},
    {2.0f, "2", "2"},
    {1.25f, "1.25", "1.25"},
    {0.5f, "0.5", ".5"},
    {-0.5f, "-0.5", "-.5"},
    {0.1f, "0.1", ".1"},
    {99.9f, "99.9", "99.9"},
    {1.5f, "1.5", "1.5"},
    {1234567.0f, "1234567", "1234567"},
    {12345678.0f, "12345680", "12345680"}, // seven significant digits at most
    {1e10f, "10000000000", "10000000000"}, // no exponent
    {0.001f, "0.001", ".001"},
    {1.0f / 3.0f, "0.3333333", ".3333333"},
    {3.4028235e38f, "340282300000000000000000000000000000000",
     "340282300000000000000000000000000000000"},
    {std::numeric_limits<float>::quiet_NaN(), "0", "0"},
};

TEST(FormatFloat, ShortestWithAtMostSevenDigits) {
    for (const auto& c : kFloats) {
        EXPECT_EQ(FormatFloat(c.v), c.withZero) << c.withZero;
        EXPECT_EQ(FormatFloat(c.v, false), c.fileForm) << c.withZero;
    }
}

// Tenths from 0 to 99.9 need at most three significant digits, so the comparison can be exact.
// NumericValue returns a double, and the cast is needed because 0.1 as a double differs from 0.1f.
TEST(FormatFloat, ShortFormsReadBackAsTheSameFloat) {
    for (int i = 0; i < 1000; ++i) {
        const float v = static_cast<float>(i) / 10.0f;
        std::string s = FormatFloat(v);
        EXPECT_EQ(static_cast<float>(NumericValue(s)), v) << s;
    }
}

struct NumericCase {
    const char* text;
    double value;
};

// The longest leading part that forms a number counts, after any spaces, and text without one
// gives 0. In "1e" the exponent has no digits, so the result backs off to 1. A comma ends the
// number: "1,000" gives 1, so text from GroupDigits does not read back.
const NumericCase kNumeric[] = {
    {"", 0},       {"abc", 0},       {"  50000", 50000}, {"-5", -5},    {"+7", 7}, {".5", 0.5},
    {"-.5", -0.5}, {"1.5ヶ月", 1.5}, {"12abc", 12},      {"1e3", 1000}, {"1e", 1}, {"2.", 2},
    {"1,000", 1},  {"1e20", 1e20},   {"-", 0},           {".", 0},
};

TEST(NumericValue, LeadingNumber) {
    for (const auto& c : kNumeric)
        EXPECT_EQ(NumericValue(c.text), c.value) << c.text;
    // Too large a number becomes infinity and too small a one becomes zero, without an error. The
    // range check therefore has to refuse infinity.
    EXPECT_TRUE(std::isinf(NumericValue("1e999")));
    EXPECT_EQ(NumericValue("1e-999"), 0.0);
    EXPECT_FALSE(FitsInt32(NumericValue("1e999")));
}

TEST(NumberFormat, IndependentOfTheCLocale) {
    // The toolkit sets the C locale from the environment; a locale with a
    // decimal comma must not change the files.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string that old points to.
    std::string saved = old ? old : "C";
    bool found = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (!found) {
        // Build one for this test when the system has none.
        const std::string dir = std::filesystem::temp_directory_path() / "mimosa-locale";
        std::filesystem::create_directories(dir);
        const std::string cmd =
            "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            // glibc searches the folder in LOCPATH for locales, so the freshly built one is found
            // by the second attempt.
            setenv("LOCPATH", dir.c_str(), 1);
            found = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        }
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma";
    // Proves that the C library now really prints a comma. Without this the checks below could
    // pass under a locale that changes nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");
    EXPECT_EQ(FormatFloat(1.5f), "1.5");
    EXPECT_EQ(PlainNumber(1.5), "1.5");
    EXPECT_EQ(NumericValue("1.5"), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Exponents are written out as digits and negative zero loses its sign. 123456.789 has nine digits
// and stays whole, while a third is cut at fifteen.
TEST(PlainNumber, PlainDecimalText) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {50000, "50000"},
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-5, "-5"},
        {0.5, "0.5"},
        {0.001, "0.001"},
        {2e3, "2000"},
        {1e20, "100000000000000000000"},
        {2147483647, "2147483647"},
        {0.1, "0.1"},
        {123456.789, "123456.789"},
        {1.0 / 3.0, "0.333333333333333"}, // 15 significant digits
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainNumber(c.v), c.text) << c.v;
    // Infinity has no plain digits, so it is written as a number just past the largest double,
    // which is about 1.8e308.
    EXPECT_EQ(PlainNumber(HUGE_VAL), "1e+309"); // reads back as infinite
    EXPECT_TRUE(std::isinf(NumericValue(PlainNumber(-HUGE_VAL))));
    // The largest double, 1.7976931348623157e308, rounds to the fifteen digits 179769313486232,
    // and zeros fill it up to 309 places. The sixteenth character is the first of those zeros.
    const std::string max = PlainNumber(std::numeric_limits<double>::max());
    EXPECT_EQ(max.size(), 309u);
    EXPECT_EQ(max.substr(0, 16), "1797693134862320");
}

TEST(GroupDigits, Thousands) {
    EXPECT_EQ(GroupDigits(0), "0");
    EXPECT_EQ(GroupDigits(999), "999");
    EXPECT_EQ(GroupDigits(1000), "1,000");
    EXPECT_EQ(GroupDigits(50000), "50,000");
    EXPECT_EQ(GroupDigits(1234567), "1,234,567");
    EXPECT_EQ(GroupDigits(-1234), "-1,234");
    // The lowest value has no positive counterpart in 64 bits, so negating it before grouping
    // would overflow.
    EXPECT_EQ(GroupDigits(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(RoundHalfEven, Halves) {
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
    EXPECT_TRUE(FitsInt16(32767.4));
    EXPECT_FALSE(FitsInt16(32767.5));
    EXPECT_TRUE(FitsInt16(-32768.5));
    EXPECT_FALSE(FitsInt32(2147483647.5));
    EXPECT_FALSE(FitsInt32(std::nan("")));
}

} // namespace
} // namespace mimosa::test

namespace mimosa::test {

using namespace model;
namespace {

// A value written with seven digits reads back as a float that is written
// the same way again, so a file does not change from one save to the next.
TEST(FormatFloat, StableFromOneSaveToTheNext) {
    // Walks the bit patterns of the positive floats from the smallest denormal up to just below
    // infinity. The step leaves roughly 112 samples for each exponent, so all magnitudes are
    // covered without trying two billion values.
    for (std::uint32_t bits = 0x00000001; bits < 0x7F800000; bits += 0x00012345) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        const std::string once = FormatFloat(v);
        float back = 0;
        // from_chars ignores the locale and parses straight to float, so no second rounding by way
        // of double can hide or cause a difference.
        auto r = std::from_chars(once.data(), once.data() + once.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << once;
        EXPECT_EQ(FormatFloat(back), once) << once;
    }
    // Around the large powers of ten, where plain forms run long.
    for (int e = 8; e <= 38; ++e) {
        float v = std::pow(10.0f, static_cast<float>(e));
        // Goes twenty floats above the power of ten; the next loop then comes down forty, which
        // crosses the point where the number of digits changes.
        for (int i = 0; i < 20; ++i)
            v = std::nextafter(v, INFINITY);
        for (int i = 0; i < 40; ++i, v = std::nextafter(v, 0.0f)) {
            const std::string once = FormatFloat(v);
            float back = 0;
            std::from_chars(once.data(), once.data() + once.size(), back);
            EXPECT_EQ(FormatFloat(back), once) << once;
        }
    }
}

} // namespace
} // namespace mimosa::test

namespace mimosa::test {

using namespace model;
namespace {

TEST(FormatFloat, WholeAndHalfValuesAsTheGeneralForm) {
    // Halves up to 2000 are exact in a float, and in this range the shortest form from to_chars is
    // not an exponent: 1000 is shorter than 1e+03. It can therefore serve as an independent
    // reference.
    for (int k = -4000; k <= 4000; ++k) {
        const float v = static_cast<float>(k) / 2.0f;
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        // to_chars writes no terminating null, so the end has to come from r.ptr.
        std::string expected(buf, r.ptr);
        if (expected == "-0")
            expected = "0";
        EXPECT_EQ(FormatFloat(v), expected);
    }
    EXPECT_EQ(FormatFloat(99999.5f), "99999.5");
    EXPECT_EQ(FormatFloat(-0.5f, false), "-.5");
}

} // namespace
} // namespace mimosa::test
