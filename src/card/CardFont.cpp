/*
 * Turns CP932 faces and card fonts into their Qt forms and measures text the way it is shown, line
 * by line and without control characters.
 */
#include "card/CardFont.h"

#include "model/Cp932Qt.h"
#include "ui/FontService.h"

namespace mimosa::card {

QString CardFace(std::string_view cp932Face) {
    return model::cp932::toQString(cp932Face);
}

QFont CardQFont(const PrintFont& f) {
    // The font service falls back from ＭＳ faces to their IPA twins.
    return ui::MakeFont(f.face, f.pointSize, f.bold, f.italic);
}

PrintFont ToPrintFont(const TextFont& f) {
    return {CardFace(f.face), f.pointSize, f.bold, f.italic};
}

QString Printable(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (QChar c : line)
        if (c.unicode() >= 0x20)
            out += c;
    return out;
}

// Each CR LF starts another line, even at the end: "A\r\n" is two lines high and as wide as "A".
// An empty text makes one pass, hence one line.
QSizeF MeasureLines(const QFontMetricsF& m, const QString& text) {
    qreal width = 0;
    int lines = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QStringLiteral("\r\n"), start);
        const QString line = text.mid(start, at < 0 ? -1 : at - start);
        width = std::max(width, m.horizontalAdvance(Printable(line)));
        ++lines;
        if (at < 0)
            break;
        start = at + 2;
    }
    return QSizeF(width, lines * m.height());
}

} // namespace mimosa::card
