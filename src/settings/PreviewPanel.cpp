/*
 * Draws a caption centred inside a frame; the setters store a value and request a repaint, which
 * paintEvent carries out later with the widget's own font.
 */
#include "settings/PreviewPanel.h"

#include <QPainter>

namespace mimosa::settings {

PreviewPanel::PreviewPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void PreviewPanel::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void PreviewPanel::setCaptionColor(const QColor& color) {
    m_captionColor = color;
    update();
}

void PreviewPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_captionColor);
    QString text = m_caption;
    // Converted in a copy, so caption() still returns the CR LF text that was set.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p.drawText(contentsRect(), Qt::AlignCenter, text);
}

} // namespace mimosa::settings
