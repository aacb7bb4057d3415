#include "card/PageTextCache.h"

#include "card/CardFont.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <list>

namespace mimosa::card {

namespace {

// A card uses about ten fonts; a batch keeps using the same ones.
constexpr std::size_t FontsKept = 32;
// Texts kept per font before it starts afresh: every heading, and the values
// that repeat from card to card.
constexpr qsizetype TextsKept = 1024;

struct Key {
    PrintFont font;
    int dpiX = 0, dpiY = 0, type = 0;
    bool operator==(const Key&) const = default;
};

template <typename Hash> void keepBounded(Hash& hash) {
    if (hash.size() >= TextsKept)
        hash.clear();
}

} // namespace

PageTextCache::Font::Font(const QFont& font, const QPaintDevice& device)
    : m_font(font), m_metrics(font, &device) {}

QSizeF PageTextCache::Font::size(const QString& text) {
    if (const auto it = m_sizes.constFind(text); it != m_sizes.cend())
        return *it;
    keepBounded(m_sizes);
    return *m_sizes.insert(text, MeasureLines(m_metrics, text));
}

void PageTextCache::Font::draw(QPainter& painter, const QPointF& baseline, const QString& line) {
    auto it = m_shaped.find(line);
    if (it == m_shaped.end()) {
        keepBounded(m_shaped);
        // Laid out as one unbroken line for the painter's device, the way
        // QPainter::drawText shapes it.
        QTextLayout layout(line, m_font, painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        if (textLine.isValid())
            textLine.setPosition(QPointF(0, 0));
        layout.endLayout();
        Shaped shaped;
        shaped.ascent = textLine.isValid() ? textLine.ascent() : 0;
        shaped.runs = layout.glyphRuns();
        it = m_shaped.insert(line, shaped);
    }
    const QPointF origin(baseline.x(), baseline.y() - it->ascent);
    for (const QGlyphRun& run : it->runs)
        painter.drawGlyphRun(origin, run);
}

PageTextCache::Font& PageTextCache::For(const PrintFont& font, const QPaintDevice& device) {
    static std::list<std::pair<Key, Font>> fonts;
    const Key key{font, device.logicalDpiX(), device.logicalDpiY(), device.devType()};
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        if (it->first == key) {
            fonts.splice(fonts.begin(), fonts, it);
            return it->second;
        }
    }
    fonts.emplace_front(key, Font(CardQFont(font), device));
    if (fonts.size() > FontsKept)
        fonts.pop_back();
    return fonts.front().second;
}

} // namespace mimosa::card
