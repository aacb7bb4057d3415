#pragma once
// The part of a real printer that draws: a card's page on a QPainter, its
// texts measured on the paint device the page goes to. QPrinterDevice (a job
// per card on a printer) and PdfPageDevice (a page of the run's PDF
// document) differ only in how their page starts and ends.
#include "card/PageTextCache.h"
#include "card/PrintDevice.h"

class QPaintDevice;
class QPainter;

namespace mimosa::card {

class PainterDevice : public PrintDevice {
public:
    explicit PainterDevice(QPaintDevice& device) : m_device(device) {}

    double dpiX() const override;
    double dpiY() const override;
    bool drawImage(const QRectF& devicePixels, const QImage& image) override;

    QSize printableSize() const override;
    void setFont(const PrintFont& font) override;
    void setTextColor(const QColor& color) override;
    QSizeF textSize(const QString& text) const override;
    double ascent() const override;
    void drawText(const QPoint& topLeft, const QString& text) override;
    void drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight, int penWidth,
                         const QColor& pen, const QColor& fill) override;

    // The painter's settings for a card's page.
    static void PreparePainter(QPainter& painter);

protected:
    // The painter of the page, once the page has started.
    void attach(QPainter* painter);

private:
    bool drawing() const;
    PageTextCache::Font& font() const;

    QPaintDevice& m_device;
    QPainter* m_painter = nullptr;
    PrintFont m_font;
    QColor m_color = Qt::black;
};

} // namespace mimosa::card
