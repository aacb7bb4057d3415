#pragma once
// Small rules on CP932 text, each kept in one place: which blanks a box loses,
// the case of Latin letters, the quote that would end a stored text early.
// None of them splits a double-byte character.
#include <string>
#include <string_view>

namespace mimosa::model {

// Without leading and trailing half-width spaces; tabs and full-width spaces
// stay (the entry form's boxes).
std::string TrimSpaces(std::string_view cp932);

// Without leading and trailing half-width spaces, tabs and full-width spaces
// (the settings dialog's boxes).
std::string TrimSpacesTabsAndFullWidthSpaces(std::string_view cp932);

// Without trailing half-width spaces (a code's fill, a text shown in a line).
std::string_view TrimTrailingSpaces(std::string_view cp932);

// Latin letters, half- and full-width (Ａ..Ｚ, ａ..ｚ), in upper or lower
// case; the second byte of a double-byte character is never touched.
std::string UpperCaseLatin(std::string_view cp932);
std::string LowerCaseLatin(std::string_view cp932);

// The full-width ” that stands for " in stored texts.
inline constexpr std::string_view FullWidthQuote = "\x81\x68";

// Every " byte as ” (a " byte is never part of a double-byte character):
// appended to out (inline: the file writers call it for every text), or as a
// new text.
inline void AppendReplacingQuotes(std::string& out, std::string_view cp932) {
    for (std::size_t q; (q = cp932.find('"')) != std::string_view::npos;) {
        out.append(cp932.substr(0, q));
        out += FullWidthQuote;
        cp932.remove_prefix(q + 1);
    }
    out.append(cp932);
}
std::string ReplaceQuotes(std::string_view cp932);

} // namespace mimosa::model
