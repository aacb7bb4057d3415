#pragma once
// Normalising the entry form's boxes: plain C++ on CP932 bytes.
#include <string>
#include <string_view>

namespace mimosa::entry {

// Without leading and trailing blanks (half-width spaces). Safe on CP932: a
// blank is never the second byte of a double-byte character.
std::string TrimBlanks(std::string_view text);

// Plain decimal text of a value: no grouping, no exponent, no leading blank,
// "-" before a negative value, at most 15 significant digits (50000 → 50000,
// 1.5 → 1.5, 1e20 → 100000000000000000000). Not-a-number gives 0.
std::string PlainNumber(double v);

} // namespace mimosa::entry
