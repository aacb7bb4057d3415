#pragma once
// Texts measured and shaped for a page, kept from one card to the next: the
// cards of a batch repeat their headings and many of their values, and a
// text shaped once is drawn again from its glyphs. A font is kept for each
// resolution of the devices it was resolved for.
#include "card/PrintDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>

class QPaintDevice;
class QPainter;

namespace mimosa::card {

class PageTextCache {
public:
    // One card font, resolved for one resolution.
    class Font {
    public:
        Font(const QFont& font, const QPaintDevice& device);
        const QFont& font() const { return m_font; }
        const QFontMetricsF& metrics() const { return m_metrics; }
        // MeasureLines of the text.
        QSizeF size(const QString& text);
        // One line as QPainter::drawText(baseline, line) draws it, on a
        // painter of a device of this font's resolution.
        void draw(QPainter& painter, const QPointF& baseline, const QString& line);

    private:
        struct Shaped {
            QList<QGlyphRun> runs;
            qreal ascent = 0; // of the laid-out line: its top to the baseline
        };
        QFont m_font;
        QFontMetricsF m_metrics;
        QHash<QString, QSizeF> m_sizes;
        QHash<QString, Shaped> m_shaped;
    };

    // The font for devices like this one. It stays valid until the next call.
    static Font& For(const PrintFont& font, const QPaintDevice& device);
};

} // namespace mimosa::card
