#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace mimosa::model {

namespace {

// The plain decimal form of a to_chars scientific text ("-1.25e+01"), without
// exponent and without trailing zeros after the point.
std::string plainFromScientific(const char* first, const char* last) {
    std::string out;
    const char* p = first;
    if (*p == '-')
        out += *p++;
    std::string digits;
    for (; p < last && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int exp = 0;
    if (p < last)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exp);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // value = 0.d1d2d3... * 10^(exp+1)
    const int point = exp + 1;
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    }
    return out;
}

} // namespace

std::string FormatFloat(float v, bool leadingZero) {
    if (std::isnan(v))
        return "0";
    if (std::isinf(v))
        v = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    if (v == 0.0f)
        return "0";
    // Whole and half values (months, scales) are the common case; their
    // shortest form is plain.
    if (std::fabs(v) < 100000.0f && v * 2.0f == std::trunc(v * 2.0f)) {
        char buf[16];
        char* p = buf;
        if (v < 0)
            *p++ = '-';
        const float a = std::fabs(v);
        const auto whole = static_cast<std::int32_t>(a);
        if (whole != 0 || leadingZero || a == static_cast<float>(whole))
            p = std::to_chars(p, buf + sizeof buf, whole).ptr;
        if (a != static_cast<float>(whole)) {
            *p++ = '.';
            *p++ = '5';
        }
        return std::string(buf, p);
    }
    // to_chars does not follow the C locale the toolkit sets from the
    // environment, so a decimal comma never reaches a file. The shortest
    // digits that read back as the same float, when they are at most seven.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    int digits = 0;
    for (const char* p = buf; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            ++digits;
    if (digits > 7) {
        // Seven digits name a float of their own, whose shortest form may be
        // other seven digits; write that one, so the next save writes the
        // same text again.
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        float rounded = 0;
        auto back = std::from_chars(buf, r.ptr, rounded);
        if (back.ec == std::errc() && std::isfinite(rounded))
            r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::scientific);
    }
    std::string s = plainFromScientific(buf, r.ptr);
    if (!leadingZero) {
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    return s;
}

std::string PlainNumber(double v) {
    if (std::isnan(v) || v == 0.0)
        return "0";
    if (std::isinf(v))
        return v > 0 ? "1e+309" : "-1e+309"; // only ever refused by the caller
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    return plainFromScientific(buf, r.ptr);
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

namespace {

// Scans the leading number of text into num (sign, digits, point, exponent as
// written); returns the bytes it takes, blanks before it included, or 0 when
// the text holds no number.
std::size_t scanNumber(std::string_view text, std::string& num) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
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
        return 0;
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
        if (expDigits) {
            num += exp;
            i = j;
        }
    }
    return i;
}

} // namespace

double NumericValue(std::string_view text) {
    std::string num;
    if (scanNumber(text, num) == 0)
        return 0.0;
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

std::size_t NumberLength(std::string_view text) {
    std::string num;
    return scanNumber(text, num);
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
