/*
 * Trims blanks, changes the case of Latin letters and replaces quotes directly on CP932 bytes. A
 * plain byte search is enough for the space and the quote, which cannot be trail bytes. The case
 * change and the full-width trimming step from character to character with charLength instead,
 * because a trail byte can equal an ASCII letter.
 */
#include "model/TextRules.h"

#include "model/Cp932.h"

namespace mimosa::model {

namespace {

// Length of the blank starting at i, 0 when there is none.
std::size_t blankAt(std::string_view s, std::size_t i) {
    if (s[i] == ' ' || s[i] == '\t')
        return 1;
    // The full-width space is the pair 81 40; the bounds test stops a lone 81 at the end from
    // reading past the text.
    if (static_cast<unsigned char>(s[i]) == 0x81 && i + 1 < s.size() && s[i + 1] == 0x40)
        return 2;
    return 0;
}

std::string toCase(std::string_view s, bool upper) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = cp932::charLength(out, i);
        const auto b0 = static_cast<unsigned char>(out[i]);
        if (n == 1) {
            if (upper && b0 >= 'a' && b0 <= 'z')
                out[i] = static_cast<char>(b0 - 'a' + 'A');
            else if (!upper && b0 >= 'A' && b0 <= 'Z')
                out[i] = static_cast<char>(b0 - 'A' + 'a');
        } else if (b0 == 0x82) {
            const auto b1 = static_cast<unsigned char>(out[i + 1]);
            // The two full-width alphabets lie 0x21 apart: 82 81 (ａ) becomes 82 60 (Ａ).
            if (upper && b1 >= 0x81 && b1 <= 0x9A) // ａ..ｚ to Ａ..Ｚ
                out[i + 1] = static_cast<char>(b1 - 0x21);
            else if (!upper && b1 >= 0x60 && b1 <= 0x79) // Ａ..Ｚ to ａ..ｚ
                out[i + 1] = static_cast<char>(b1 + 0x21);
        }
        i += n;
    }
    return out;
}

} // namespace

std::string TrimSpaces(std::string_view text) {
    // A space is never the second byte of a double-byte character.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string();
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimSpacesTabsAndFullWidthSpaces(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t n = blankAt(s, begin);
        if (n == 0)
            break;
        begin += n;
    }
    // Walk forward so that a trail byte is never taken for a blank.
    std::size_t end = begin;
    // end moves only past characters that are not blank, so inner blanks stay and a trailing run
    // is dropped: "a b " ends at 3. Blanks alone leave end at begin, which gives an empty text.
    for (std::size_t i = begin; i < s.size();) {
        std::size_t n = cp932::charLength(s, i);
        if (blankAt(s, i) == 0)
            end = i + n;
        i += n;
    }
    return std::string(s.substr(begin, end - begin));
}

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimTrailingSpaces(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string UpperCaseLatin(std::string_view s) {
    return toCase(s, true);
}

std::string LowerCaseLatin(std::string_view s) {
    return toCase(s, false);
}

std::string ReplaceQuotes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    AppendReplacingQuotes(out, s);
    return out;
}

} // namespace mimosa::model
