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

// Exactly width bytes: filled with blanks or cut. A double-byte character that
// would be cut in half is replaced by one blank.
std::string PadToWidth(std::string_view text, int width);

// Number of CR characters.
int CountLineBreaks(std::string_view text);

} // namespace mimosa::entry
