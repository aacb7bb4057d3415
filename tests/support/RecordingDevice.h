#pragma once
// A printer that keeps every call instead of printing: for tests. Texts are
// measured with the real fonts at the device's resolution, so sizes and
// positions are those a printer of that resolution would get.
#include "card/PrintDevice.h"

#include <QImage>

#include <vector>

namespace mimosa::test {

struct RecordedCall {
    enum class Kind { StartJob, Image, SetFont, SetTextColor, Text, RoundedRect, EndJob };
    Kind kind = Kind::Text;
    QPoint position;      // Text: top-left corner
    QRectF rect;          // Image (device pixels), RoundedRect
    QString text;         // Text, exactly as sent
    QSizeF textSize;      // Text: its measured size
    card::PrintFont font; // SetFont, Text: the font in effect
    QColor color;         // SetTextColor, Text: the text colour; RoundedRect: the pen
    QColor fill;          // RoundedRect
    int ellipseWidth = 0, ellipseHeight = 0, penWidth = 0; // RoundedRect
    QSize imageSize;                                       // Image: the bitmap's pixel size
    QImage image;                                          // Image: the bitmap
};

struct RecordingOptions {
    double dpi = 1200;
    // A4 at 1200 dpi with no margins.
    QSize printable{9921, 14031};
    bool failStart = false; // the job cannot be opened
    bool failImage = false; // the background cannot be printed
    bool failEnd = false;   // the spooler refuses the finished job
};

struct RecordedJob {
    std::string code; // CP932 code of the card
    bool started = false;
    bool ended = false;
    std::vector<RecordedCall> calls;

    // The text calls in the order they reached the page.
    std::vector<const RecordedCall*> texts() const;
    // The first text call drawing exactly this text; nullptr when none.
    const RecordedCall* findText(const QString& text) const;
    int count(RecordedCall::Kind kind) const;
};

class RecordingDevice final : public card::PrintDevice {
public:
    RecordingDevice(RecordedJob& job, const RecordingOptions& options);

    double dpiX() const override { return m_options.dpi; }
    double dpiY() const override { return m_options.dpi; }
    bool startJob() override;
    bool drawImage(const QRectF& devicePixels, const QImage& image) override;
    bool endJob() override;

    QSize printableSize() const override { return m_options.printable; }
    void setFont(const card::PrintFont& font) override;
    void setTextColor(const QColor& color) override;
    QSizeF textSize(const QString& text) const override;
    double ascent() const override;
    void drawText(const QPoint& topLeft, const QString& text) override;
    void drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight, int penWidth,
                         const QColor& pen, const QColor& fill) override;
    QString failureReason() const override;

private:
    RecordedJob& m_job;
    RecordingOptions m_options;
    card::PrintFont m_font;
    QColor m_color = Qt::black;
    QImage m_metricsDevice;
};

} // namespace mimosa::test
