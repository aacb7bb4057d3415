#pragma once
// Text functions of the input windows and the list window. Texts are CP932
// bytes; widths are in bytes, which equal display columns in the fixed-pitch
// fonts the windows use.
#include <string>
#include <string_view>

namespace mimosa::entry {

// Re-breaks every line longer than width bytes without cutting a double-byte
// character; existing CR LF pairs stay. Needs width >= 2.
std::string WrapText(std::string_view text, int width);

// How many of the text's CR LF pairs WrapText may have put in: those that end
// a line of exactly width bytes, or of width - 1 bytes when the next line
// starts with a double-byte character. A break typed at such a place counts
// too; that is what makes the measure safe for text that WrapText has seen.
int WrapInsertedBreaks(std::string_view text, int width);

// Exactly width bytes: filled with blanks or cut. A double-byte character that
// would be cut in half is replaced by one blank.
std::string PadToWidth(std::string_view text, int width);

// Number of CR characters.
int CountLineBreaks(std::string_view text);

} // namespace mimosa::entry
