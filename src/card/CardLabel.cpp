/*
 * Shows one card element as a widget. The constructor copies the element and settles font, lines
 * and geometry; paintEvent only draws from these, so later changes to the surface do not reach the
 * label. Auto-size text is drawn line by line, fixed text through a layout that wraps it.
 * Measuring and drawing use metrics of the same font on the same widget, so the two agree.
 */
#include "card/CardLabel.h"

#include "card/CardFont.h"
#include "model/Cp932Qt.h"
#include "ui/Twips.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace mimosa::card {

namespace {

// Points on screen at 15 twips to the pixel (96 pixels to the inch), whatever
// DPI the screen reports.
QFont screenFont(const CardElement& e, const QWidget* w) {
    // At 120 DPI a 10 point font is asked for as 8 points, which is 13.3 pixels, the same as 10
    // points at 96 DPI.
    const double dpi = w->logicalDpiY() > 0 ? w->logicalDpiY() : 96.0;
    return CardQFont({model::cp932::toQString(e.face), e.fontSize * 96.0 / dpi, e.bold, e.italic});
}

} // namespace

CardLabel::CardLabel(const CardElement& element, QWidget* parent)
    : QWidget(parent), m_element(element) {
    setObjectName(QString::fromStdString(element.name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_font = screenFont(element, this);
    for (const QString& line : model::cp932::toQString(element.text).split(QStringLiteral("\r\n")))
        m_lines.push_back(Printable(line));
    m_inset = element.opaqueFramed ? 1 : 0;

    if (element.autoSize) {
        const QFontMetricsF m(m_font, this);
        qreal width = 0;
        // A slanted last glyph may reach past its advance.
        for (const QString& line : m_lines)
            width = std::max({width, m.horizontalAdvance(line), m.boundingRect(line).right()});
        // Rounded up so that a fraction of a pixel is not cut off, with room for the frame on both
        // sides.
        const int w = static_cast<int>(std::ceil(width)) + 2 * m_inset;
        const int h = static_cast<int>(std::ceil(m_lines.size() * m.height())) + 2 * m_inset;
        setGeometry(ui::Tw(element.left), ui::Tw(element.top), w, h);
    } else {
        setGeometry(ui::TwRect(element.left, element.top, element.width, element.height));
    }
    setVisible(element.visible);
}

void CardLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_element.opaqueFramed) {
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        // A one-pixel pen draws the right and bottom edges one pixel past the rectangle, which
        // would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setFont(m_font);
    p.setPen(QColor(m_element.color.r, m_element.color.g, m_element.color.b));
    const QFontMetricsF m(m_font, this);
    const qreal inner = width() - 2 * m_inset;
    qreal y = m_inset;

    if (m_element.autoSize) {
        for (const QString& line : m_lines) {
            p.drawText(QPointF(m_inset, y + m.ascent()), line);
            y += m.height();
        }
        return;
    }

    Qt::Alignment align = Qt::AlignLeft;
    if (m_element.alignment == Alignment::Right)
        align = Qt::AlignRight;
    else if (m_element.alignment == Alignment::Center)
        align = Qt::AlignHCenter;
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& text : m_lines) {
        QTextLayout layout(text, m_font, this);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the next createLine, as it decides where this line
            // breaks and the next begins.
            line.setLineWidth(inner);
            line.setPosition(QPointF(0, y));
            y += m.height();
        }
        layout.endLayout();
        layout.draw(&p, QPointF(m_inset, 0));
        // Lines further down would lie wholly below the widget; one that crosses the edge is
        // clipped by it.
        if (y > height())
            break;
    }
}

} // namespace mimosa::card
