/*
 * Formats numbers for the dialog's boxes and judges the form of a mail address. The formatter
 * rounds on decimal digits rather than on the binary value, so results match what a user would
 * work out by hand. Both functions depend on their argument alone and keep no state.
 */
#include "settings/SettingsText.h"

#include <charconv>
#include <cmath>

namespace mimosa::settings {

std::string FormatFixed2(double v) {
    if (!std::isfinite(v))
        return "0.00";
    char buf[1100];
    // Without a precision, to_chars writes the shortest digits that read back as v. Thus 1.005
    // gives "1.005" and rounds to 1.01, although its binary value lies slightly below.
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
    // Cuts or pads to two digits, "5" becoming "50"; roundUp must be read first, since this drops
    // the third digit.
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
        // The carry ran off the front: 9.995 gives "999", then "000", then "1000", shown as 10.00.
        // With 1.995 i also ends at 0, but the first digit is then 2 and nothing is inserted.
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
    // For "a@", at is 1 and at + 1 equals the size, so it is refused.
    return at != std::string_view::npos && at > 0 && at + 1 < s.size();
}

} // namespace mimosa::settings
