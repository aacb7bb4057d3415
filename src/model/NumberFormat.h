#pragma once
// Number texts shared by the files, the card, the entry form and the pages.
#include <cstdint>
#include <string>
#include <string_view>

namespace mimosa::model {

// Shortest decimal text with at most seven significant digits that reads back
// as the same float; no exponent, no blanks. leadingZero=false writes .5 for 0.5
// (the file form), true writes 0.5 (what people read).
std::string FormatFloat(float v, bool leadingZero = true);

// Plain decimal text of a value: no grouping, no exponent, no leading blank,
// "-" before a negative value, at most 15 significant digits (50000 → 50000,
// 1.5 → 1.5, 1e20 → 100000000000000000000). Not-a-number gives 0; an infinite
// value gives "1e+309", which reads back as infinite.
std::string PlainNumber(double v);

// Decimal digits with "," every three digits from the right; "-" before a
// negative value; 0 gives "0".
std::string GroupDigits(std::int64_t v);

// The leading number of a text: optional blanks, optional sign, digits,
// decimal point, optional exponent. Reading stops at the first character that
// cannot continue the number; a text without a number gives 0.
double NumericValue(std::string_view text);

// Bytes of text that NumericValue reads as its number, the blanks before it
// included; 0 when the text holds no number. A text is a number and nothing
// else when this is its whole length.
std::size_t NumberLength(std::string_view text);

// Nearest whole number, halves to the even neighbour.
double RoundHalfEven(double v);

bool FitsInt16(double v);
bool FitsInt32(double v);

} // namespace mimosa::model
