#pragma once
// Fonts of the card, on screen and on paper. The faces the card was designed
// for (ＭＳ 明朝, ＭＳ ゴシック) fall back to their metric twins (IPA明朝,
// IPAゴシック) where they are not installed.
#include "card/PrintDevice.h"
#include "card/PrintGeometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <string_view>

namespace mimosa::card {

QFont CardQFont(const PrintFont& font);

PrintFont ToPrintFont(const TextFont& font);

// Face in CP932 bytes to the face Qt should ask for.
QString CardFace(std::string_view cp932Face);

// Widest line and height of all lines (lines end at CR LF); an empty text is
// one line high.
QSizeF MeasureLines(const QFontMetricsF& metrics, const QString& text);

// What a printer shows of a line: control characters (a CR left at the end
// of a line) take no room and leave no mark.
QString Printable(const QString& line);

} // namespace mimosa::card
