#include "settings/SettingsText.h"

#include "model/Cp932.h"

#include <charconv>
#include <cmath>

namespace mimosa::settings {

namespace cp932 = model::cp932;

namespace {

// Length of the blank starting at i, 0 when there is none.
std::size_t blankAt(std::string_view s, std::size_t i) {
    if (s[i] == ' ' || s[i] == '\t')
        return 1;
    if (static_cast<unsigned char>(s[i]) == 0x81 && i + 1 < s.size() && s[i + 1] == 0x40)
        return 2;
    return 0;
}

} // namespace

std::string TrimBlanks(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t n = blankAt(s, begin);
        if (n == 0)
            break;
        begin += n;
    }
    // Walk forward so that a trail byte is never taken for a blank.
    std::size_t end = begin;
    for (std::size_t i = begin; i < s.size();) {
        std::size_t n = cp932::charLength(s, i);
        if (blankAt(s, i) == 0)
            end = i + n;
        i += n;
    }
    return std::string(s.substr(begin, end - begin));
}

std::string ReplaceQuotes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = cp932::charLength(s, i);
        if (n == 1 && s[i] == '"')
            out += "\x81\x68"; // ”
        else
            out.append(s, i, n);
        i += n;
    }
    return out;
}

std::string UpperCaseName(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        std::size_t n = cp932::charLength(out, i);
        auto b0 = static_cast<unsigned char>(out[i]);
        if (n == 1 && b0 >= 'a' && b0 <= 'z') {
            out[i] = static_cast<char>(b0 - 'a' + 'A');
        } else if (n == 2 && b0 == 0x82) {
            auto b1 = static_cast<unsigned char>(out[i + 1]);
            if (b1 >= 0x81 && b1 <= 0x9A) // ａ..ｚ to Ａ..Ｚ
                out[i + 1] = static_cast<char>(b1 - 0x21);
        }
        i += n;
    }
    return out;
}

std::string FormatFixed2(double v) {
    if (!std::isfinite(v))
        return "0.00";
    char buf[1100];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc())
        return "0.00";
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::size_t point = text.find('.');
    std::string whole(text.substr(0, point));
    std::string frac = point == std::string_view::npos ? "" : std::string(text.substr(point + 1));
    bool roundUp = frac.size() > 2 && frac[2] >= '5';
    frac.resize(2, '0');
    std::string digits = whole + frac;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        if (i == 0 && digits[0] == '0')
            digits.insert(digits.begin(), '1');
    }
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false; // no "-0.00"
    std::string out = negative ? "-" : "";
    out += digits.substr(0, digits.size() - 2);
    out += '.';
    out += digits.substr(digits.size() - 2);
    return out;
}

bool IsPlainMailAddress(std::string_view s) {
    std::size_t at = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c <= 0x20 || c >= 0x7F)
            return false;
        switch (c) {
        case '"':
        case '<':
        case '>':
        case '(':
        case ')':
        case '[':
        case ']':
        case ',':
        case ';':
        case ':':
        case '\\':
            return false;
        case '@':
            if (at != std::string_view::npos)
                return false;
            at = i;
            break;
        default:
            break;
        }
    }
    return at != std::string_view::npos && at > 0 && at + 1 < s.size();
}

} // namespace mimosa::settings
