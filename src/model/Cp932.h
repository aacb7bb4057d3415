#pragma once
// The one place where text changes encoding. Text in memory and on disk is
// CP932 bytes; the toolkit speaks UTF-8/UTF-16.
#include <string>
#include <string_view>

namespace mimosa::model::cp932 {

// True for a byte that starts a double-byte character.
constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True for a byte that can follow a lead byte.
constexpr bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Length in bytes of the character starting at text[i] (1 or 2; 1 for a lead
// byte at the very end).
inline std::size_t charLength(std::string_view text, std::size_t i) {
    return (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

// Number of characters (a double-byte character counts one).
std::size_t charCount(std::string_view text);

// UTF-8 to CP932. A character with no CP932 form becomes "？" (full width);
// *replaced, when given, tells whether that happened.
std::string fromUtf8(std::string_view utf8, bool* replaced = nullptr);

// CP932 to UTF-8. A byte sequence that is not valid CP932 becomes U+FFFD;
// *valid, when given, tells whether the whole text converted.
std::string toUtf8(std::string_view cp932, bool* valid = nullptr);

} // namespace mimosa::model::cp932
