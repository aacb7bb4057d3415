#pragma once
// The card's page on a real QPrinter: margins at the printer's minimum, so
// that device (0, 0) is the printable area's corner. A CUPS queue is asked
// before and after the job whether it took it; a PDF file is checked on disk.
#include "card/PrintDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <optional>

class QPrinter;

namespace mimosa::card {

class QPrinterDevice final : public PrintDevice {
public:
    // The job will carry jobTitle (unique per job: it finds the job in CUPS).
    QPrinterDevice(QPrinter& printer, const QString& jobTitle);
    ~QPrinterDevice() override;

    double dpiX() const override;
    double dpiY() const override;
    bool startJob() override;
    bool drawImage(const QRectF& devicePixels, const QImage& image) override;
    bool endJob() override;

    QSize printableSize() const override;
    void setFont(const PrintFont& font) override;
    void setTextColor(const QColor& color) override;
    QSizeF textSize(const QString& text) const override;
    double ascent() const override;
    void drawText(const QPoint& topLeft, const QString& text) override;
    void drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight, int penWidth,
                         const QColor& pen, const QColor& fill) override;

    QString failureReason() const override { return m_failure; }
    QString outputFile() const override;

private:
    bool isCupsQueue() const;

    QPrinter& m_printer;
    QPainter m_painter;
    PrintFont m_printFont;
    QFont m_font;
    // Measured for the printer once per font, not per line.
    std::optional<QFontMetricsF> m_metrics;
    bool m_fontSet = false; // m_font is the painter's font
    QColor m_color = Qt::black;
    QString m_title;
    QString m_failure;
    int m_lastJobId = 0;
};

} // namespace mimosa::card
