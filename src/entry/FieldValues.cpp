/*
 * Turns box text and numbers into a canonical form without using the locale's grouping. TrimBlanks
 * strips the outer spaces, and PlainNumber rebuilds a double's digits by hand so that no exponent
 * is left for finite values.
 */
#include "entry/FieldValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mimosa::entry {

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string();
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string PlainNumber(double v) {
    if (std::isnan(v) || v == 0.0)
        return "0";
    if (std::isinf(v))
        return v > 0 ? "1e+309" : "-1e+309"; // only ever refused by the caller
    char buf[64];
    // One digit before the point and 14 after give the 15 significant digits; the sign is put back
    // at the end.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf = d.dddddddddddddde±x
    const char* e = std::strchr(buf, 'e');
    const int exp = std::atoi(e + 1);
    std::string digits;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.')
            digits += *p;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // The point falls before, after or inside the digits: 0.05 has digits 5 and point -1, giving
    // 0.05; 50000 has digits 5 and point 5, giving four added zeros; 1.5 has digits 15 and point
    // 1.
    const int point = exp + 1; // digits before the decimal point
    std::string out;
    if (point <= 0)
        out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (static_cast<std::size_t>(point) >= digits.size())
        out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    else
        out = digits.substr(0, static_cast<std::size_t>(point)) + "." +
              digits.substr(static_cast<std::size_t>(point));
    return v < 0 ? "-" + out : out;
}

} // namespace mimosa::entry
