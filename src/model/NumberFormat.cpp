#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace mimosa::model {

namespace {

// Writes the digits of a "%.{p-1}e" text without exponent.
std::string plainFromScientific(const char* sci) {
    std::string s(sci);
    bool neg = false;
    if (!s.empty() && s[0] == '-') {
        neg = true;
        s.erase(0, 1);
    }
    auto e = s.find('e');
    int exp = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            digits += s[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // digits = d1 d2 d3 ..., value = 0.d1d2d3 * 10^(exp+1)
    int pointPos = exp + 1;
    std::string out;
    if (pointPos <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
        out = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(pointPos)) + "." +
              digits.substr(static_cast<std::size_t>(pointPos));
    }
    return neg ? "-" + out : out;
}

} // namespace

std::string FormatFloat(float v, bool leadingZero) {
    if (std::isnan(v))
        return "0";
    if (std::isinf(v))
        v = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    if (v == 0.0f)
        return "0";
    // to_chars does not follow the C locale the toolkit sets from the
    // environment, so a decimal comma never reaches a file. The shortest
    // plain form is used when it has at most seven significant digits.
    char buf[128];
    auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (fixed.ec == std::errc()) {
        const char* first = nullptr;
        int between = 0; // digits from the first to the last non-zero one
        int count = 0;
        for (const char* p = buf; p < fixed.ptr; ++p) {
            if (*p < '0' || *p > '9')
                continue;
            if (*p != '0') {
                if (!first)
                    first = p;
                between = count;
            }
            if (first)
                ++count;
        }
        if (first && between + 1 <= 7) {
            std::string s(buf, fixed.ptr);
            if (!leadingZero) {
                if (s.rfind("0.", 0) == 0)
                    s.erase(0, 1);
                else if (s.rfind("-0.", 0) == 0)
                    s.erase(1, 1);
            }
            return s;
        }
    }
    auto sci = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 6);
    *sci.ptr = '\0';
    std::string s = plainFromScientific(buf);
    if (!leadingZero) {
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    return s;
}

std::string GroupDigits(std::int64_t v) {
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = std::to_string(u);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    std::size_t lead = digits.size() % 3;
    if (lead == 0)
        lead = 3;
    out.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return v < 0 ? "-" + out : out;
}

double NumericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string num;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        num += text[i++];
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        num += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        num += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            num += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exp += text[j++];
        bool expDigits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    // from_chars rather than strtod: the C locale may use a decimal comma.
    const char* first = num.c_str();
    if (*first == '+')
        ++first;
    const char* last = num.c_str() + num.size();
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        bool negative = num[0] == '-';
        auto e = num.find('e');
        bool tiny = e != std::string::npos && num.compare(e, 2, "e-") == 0;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -value : value;
    }
    return value;
}

double RoundHalfEven(double v) {
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return r;
}

bool FitsInt16(double v) {
    return std::isfinite(v) && RoundHalfEven(v) >= -32768.0 && RoundHalfEven(v) <= 32767.0;
}

bool FitsInt32(double v) {
    return std::isfinite(v) && RoundHalfEven(v) >= -2147483648.0 &&
           RoundHalfEven(v) <= 2147483647.0;
}

} // namespace mimosa::model
