/*
 * Stands in for a printer: each accepted call is appended to the RecordedJob, which tests then
 * search. The device keeps the current font and colour and copies them into the records of what is
 * drawn. Text is measured against a tiny image that carries the requested resolution. The options
 * make the start, an image or the end fail on purpose.
 */
#include "support/RecordingDevice.h"

#include "card/CardFont.h"

namespace mimosa::test {

using Kind = RecordedCall::Kind;

// The pointers lead into calls, so they hold only until another call is recorded.
std::vector<const RecordedCall*> RecordedJob::texts() const {
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& c : calls)
        if (c.kind == Kind::Text)
            out.push_back(&c);
    return out;
}

// Needs the whole text to match and returns the first such call, or null.
const RecordedCall* RecordedJob::findText(const QString& text) const {
    for (const RecordedCall& c : calls)
        if (c.kind == Kind::Text && c.text == text)
            return &c;
    return nullptr;
}

int RecordedJob::count(Kind kind) const {
    int n = 0;
    for (const RecordedCall& c : calls)
        n += c.kind == kind;
    return n;
}

RecordingDevice::RecordingDevice(RecordedJob& job, const RecordingOptions& options)
    : m_job(job), m_options(options), m_metricsDevice(1, 1, QImage::Format_RGB32) {
    // An inch is 0.0254 m, so 300 dpi becomes 11811 dots per metre.
    const int dpm = qRound(options.dpi / 0.0254);
    m_metricsDevice.setDotsPerMeterX(dpm);
    m_metricsDevice.setDotsPerMeterY(dpm);
}

bool RecordingDevice::startJob() {
    RecordedCall c;
    c.kind = Kind::StartJob;
    // Recorded before the outcome is decided, so a failed start still shows up in calls.
    m_job.calls.push_back(c);
    m_job.started = !m_options.failStart;
    return m_job.started;
}

bool RecordingDevice::drawImage(const QRectF& target, const QImage& image) {
    // A refused image leaves no record, so counting images counts the accepted ones.
    if (m_options.failImage || !m_job.started)
        return false;
    RecordedCall c;
    c.kind = Kind::Image;
    c.rect = target;
    c.imageSize = image.size();
    c.image = image;
    m_job.calls.push_back(c);
    return true;
}

bool RecordingDevice::endJob() {
    RecordedCall c;
    c.kind = Kind::EndJob;
    m_job.calls.push_back(c);
    // ended tells that a started job was closed; it is true even when failEnd makes the result
    // false.
    m_job.ended = m_job.started;
    return m_job.started && !m_options.failEnd;
}

QString RecordingDevice::failureReason() const {
    if (m_options.failStart)
        return QStringLiteral("記録用プリンタを開けませんでした");
    if (m_options.failEnd)
        return QStringLiteral("記録用プリンタが印刷を受け付けませんでした");
    return {};
}

void RecordingDevice::setFont(const card::PrintFont& font) {
    // Kept because textSize, ascent and later drawing calls depend on the font set last.
    m_font = font;
    RecordedCall c;
    c.kind = Kind::SetFont;
    c.font = font;
    m_job.calls.push_back(c);
}

void RecordingDevice::setTextColor(const QColor& color) {
    m_color = color;
    RecordedCall c;
    c.kind = Kind::SetTextColor;
    c.color = color;
    m_job.calls.push_back(c);
}

QSizeF RecordingDevice::textSize(const QString& text) const {
    return card::MeasureLines(QFontMetricsF(card::CardQFont(m_font), &m_metricsDevice), text);
}

double RecordingDevice::ascent() const {
    return QFontMetricsF(CardQFont(m_font), &m_metricsDevice).ascent();
}

void RecordingDevice::drawText(const QPoint& topLeft, const QString& text) {
    RecordedCall c;
    c.kind = Kind::Text;
    c.position = topLeft;
    c.text = text;
    // Measured now, with the font in force at this call; a later setFont does not alter the
    // record.
    c.textSize = textSize(text);
    c.font = m_font;
    c.color = m_color;
    m_job.calls.push_back(c);
}

void RecordingDevice::drawRoundedRect(const QRect& rect, int ew, int eh, int penWidth,
                                      const QColor& pen, const QColor& fill) {
    RecordedCall c;
    c.kind = Kind::RoundedRect;
    c.rect = QRectF(rect);
    c.ellipseWidth = ew;
    c.ellipseHeight = eh;
    c.penWidth = penWidth;
    c.color = pen;
    c.fill = fill;
    c.font = m_font;
    m_job.calls.push_back(c);
}

} // namespace mimosa::test
