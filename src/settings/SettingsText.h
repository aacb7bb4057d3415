#pragma once
// Small text rules of the settings dialog, on CP932 bytes.
#include <string>
#include <string_view>

namespace mimosa::settings {

// The value with two decimals, halves away from zero on its shortest decimal
// form (0.125 gives 0.13); a value that is not finite gives 0.00.
std::string FormatFixed2(double v);

// A plain address: one "@" with text on both sides, printable ASCII only,
// none of the blanks, quotes, brackets or list separators of mail headers.
bool IsPlainMailAddress(std::string_view cp932);

} // namespace mimosa::settings
