#pragma once
// How record texts (CP932 bytes) appear in the entry boxes, and what the boxes
// let in. A box shows UTF-16 text; the record keeps CP932 bytes with CR LF
// line breaks. Multi-line texts may hold a CR that is not part of a CR LF (the
// sample texts do); it is shown as an invisible marker so that it survives an
// edit elsewhere in the box.
#include "entry/EntryRules.h"

#include <QString>

#include <string>
#include <string_view>

namespace mimosa::entry {

// Stands for a CR that is not followed by LF. It has no CP932 form, so nothing
// the user types or pastes can produce it.
inline constexpr char16_t LoneCrMarker = u'\u200B';

// Record bytes as the box shows them.
QString ToBoxText(std::string_view bytes, BoxKind kind);

// Box text as record bytes: CP932, CR LF line breaks in a multi-line box.
std::string FromBoxText(const QString& text, BoxKind kind);

// Bytes the text takes in the record.
int ByteLength(const QString& text, BoxKind kind);

// What of a typed, pasted or composed text may enter the box: characters the
// box refuses are dropped, " becomes ”, a character with no CP932 form becomes
// ？, and the result is cut to at most budget bytes without splitting a
// character or a line break. Up to freeCommas commas take nothing from the
// budget (the grouping commas of a number box).
QString AdmitText(const QString& text, BoxKind kind, int budget, int freeCommas = 0);

} // namespace mimosa::entry
