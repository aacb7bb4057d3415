#include "card/QPrinterDevice.h"

#include "card/CardFont.h"
#include "card/CupsQueue.h"
#include "card/PrintRun.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>

namespace mimosa::card {

QPrinterDevice::QPrinterDevice(QPrinter& printer, const QString& jobTitle)
    : m_printer(printer), m_title(jobTitle) {
    m_printer.setFullPage(false);
    const QPageLayout layout = m_printer.pageLayout();
    m_printer.setPageMargins(layout.minimumMargins(), layout.units());
    m_printer.setDocName(jobTitle);
}

QPrinterDevice::~QPrinterDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

double QPrinterDevice::dpiX() const {
    return m_printer.logicalDpiX();
}

double QPrinterDevice::dpiY() const {
    return m_printer.logicalDpiY();
}

QSize QPrinterDevice::printableSize() const {
    return QSize(m_printer.width(), m_printer.height());
}

bool QPrinterDevice::isCupsQueue() const {
    return m_printer.outputFormat() == QPrinter::NativeFormat && !m_printer.printerName().isEmpty();
}

QString QPrinterDevice::outputFile() const {
    return m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName() : QString();
}

bool QPrinterDevice::startJob() {
    if (isCupsQueue()) {
        CupsQueue queue(m_printer.printerName());
        m_failure = queue.refusal();
        if (!m_failure.isEmpty())
            return false;
        m_lastJobId = PrintRun::LastJobId(m_printer.printerName());
        if (m_lastJobId == 0)
            m_lastJobId = queue.lastJobId();
    }
    if (!m_painter.begin(&m_printer)) {
        m_failure =
            outputFile().isEmpty()
                ? QStringLiteral("プリンタ「%1」を開けませんでした").arg(m_printer.printerName())
                : QStringLiteral("%1 を書き込めませんでした").arg(outputFile());
        return false;
    }
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.setRenderHint(QPainter::Antialiasing);
    // The background's rules and frames stay sharp: no JPEG.
    m_painter.setRenderHint(QPainter::LosslessImageRendering);
    return true;
}

bool QPrinterDevice::drawImage(const QRectF& target, const QImage& image) {
    if (!m_painter.isActive() || image.isNull())
        return false;
    m_painter.drawImage(target, image);
    return true;
}

bool QPrinterDevice::endJob() {
    if (!m_painter.isActive())
        return false;
    if (!m_painter.end()) {
        m_failure = QStringLiteral("印刷データを送れませんでした");
        return false;
    }
    if (isCupsQueue()) {
        int id = 0;
        m_failure = CupsQueue(m_printer.printerName()).jobFailure(m_lastJobId, m_title, &id);
        PrintRun::NoteJobId(m_printer.printerName(), id);
        return m_failure.isEmpty();
    }
    if (const QString file = outputFile(); !file.isEmpty()) {
        const QFileInfo info(file);
        if (!info.exists() || info.size() == 0) {
            m_failure = QStringLiteral("%1 を書き込めませんでした").arg(file);
            return false;
        }
    }
    return true;
}

void QPrinterDevice::setFont(const PrintFont& font) {
    if (m_metrics && font == m_printFont)
        return;
    m_printFont = font;
    m_font = CardQFont(font);
    m_metrics.emplace(m_font, &m_printer);
    m_fontSet = false;
}

void QPrinterDevice::setTextColor(const QColor& color) {
    m_color = color;
}

QSizeF QPrinterDevice::textSize(const QString& text) const {
    return MeasureLines(m_metrics ? *m_metrics : QFontMetricsF(m_font, &m_printer), text);
}

void QPrinterDevice::drawText(const QPoint& topLeft, const QString& text) {
    if (!m_painter.isActive())
        return;
    if (!m_fontSet) {
        m_painter.setFont(m_font);
        m_fontSet = true;
    }
    m_painter.setPen(m_color);
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + ascent()), Printable(text));
}

double QPrinterDevice::ascent() const {
    return m_metrics ? m_metrics->ascent() : QFontMetricsF(m_font, &m_printer).ascent();
}

void QPrinterDevice::drawRoundedRect(const QRect& rect, int ew, int eh, int penWidth,
                                     const QColor& pen, const QColor& fill) {
    if (!m_painter.isActive())
        return;
    m_painter.save();
    m_painter.setPen(QPen(pen, penWidth, Qt::SolidLine));
    m_painter.setBrush(fill);
    m_painter.drawRoundedRect(QRectF(rect), ew / 2.0, eh / 2.0);
    m_painter.restore();
    m_fontSet = false;
}

} // namespace mimosa::card
