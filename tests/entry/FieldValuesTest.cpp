/*
 * Checks two text helpers for entered values: one writes a double as plain decimal digits, the
 * other strips half-width blanks from both ends of a byte string.
 */
#include "entry/FieldValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mimosa::test {

using mimosa::entry::PlainNumber;
using mimosa::entry::TrimBlanks;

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
        {NAN, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainNumber(c.v), c.text) << c.v;
    // 1e309 lies beyond the largest double, about 1.8e308, so parsing this text cannot give a
    // finite number back.
    EXPECT_EQ(PlainNumber(HUGE_VAL), "1e+309"); // reads back as infinite
}

TEST(TrimBlanks, HalfWidthBlanksOnly) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    EXPECT_EQ(TrimBlanks("\x81\x40x\x81\x40"), "\x81\x40x\x81\x40"); // full-width blank stays
}

} // namespace mimosa::test
