/*
 * Passes a card's drawing calls to a borrowed QPainter, while resolution, page size and text
 * metrics come from the paint device given at construction. Measuring therefore works before a
 * painter is attached; drawing needs an attached, active one and is skipped otherwise. Font and
 * text colour are only remembered when set and are applied as each text is drawn.
 */
#include "card/PainterDevice.h"

#include "card/CardFont.h"

#include <QPaintDevice>
#include <QPainter>

namespace mimosa::card {

double PainterDevice::dpiX() const {
    return m_device.logicalDpiX();
}

double PainterDevice::dpiY() const {
    return m_device.logicalDpiY();
}

QSize PainterDevice::printableSize() const {
    return QSize(m_device.width(), m_device.height());
}

void PainterDevice::PreparePainter(QPainter& painter) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background's rules and frames stay sharp: no JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
}

void PainterDevice::attach(QPainter* painter) {
    m_painter = painter;
}

bool PainterDevice::drawing() const {
    return m_painter && m_painter->isActive();
}

bool PainterDevice::drawImage(const QRectF& target, const QImage& image) {
    if (!drawing() || image.isNull())
        return false;
    m_painter->drawImage(target, image);
    return true;
}

// Looked up at each use and not stored, because the reference holds only until the next call of
// PageTextCache::For.
PageTextCache::Font& PainterDevice::font() const {
    return PageTextCache::For(m_font, m_device);
}

void PainterDevice::setFont(const PrintFont& font) {
    m_font = font;
}

void PainterDevice::setTextColor(const QColor& color) {
    m_color = color;
}

QSizeF PainterDevice::textSize(const QString& text) const {
    return font().size(text);
}

double PainterDevice::ascent() const {
    return font().metrics().ascent();
}

void PainterDevice::drawText(const QPoint& topLeft, const QString& text) {
    if (!drawing())
        return;
    m_painter->setPen(m_color);
    // The cache draws from the baseline, so the ascent is added to the top: top 100 and ascent 40
    // give baseline 140.
    font().draw(*m_painter, QPointF(topLeft.x(), topLeft.y() + ascent()), Printable(text));
}

void PainterDevice::drawRoundedRect(const QRect& rect, int ew, int eh, int penWidth,
                                    const QColor& pen, const QColor& fill) {
    if (!drawing())
        return;
    m_painter->save();
    m_painter->setPen(QPen(pen, penWidth, Qt::SolidLine));
    m_painter->setBrush(fill);
    // Qt takes radii, the caller gives full ellipse axes: 30 by 20 becomes 15 by 10.
    m_painter->drawRoundedRect(QRectF(rect), ew / 2.0, eh / 2.0);
    m_painter->restore();
}

} // namespace mimosa::card
