/*
 * Writes a PDF through a chain of painter, QPdfWriter, Output and PartFile. The first beginPage
 * opens the chain, later ones only add a page, and finish ends the painter before it commits the
 * file. A failed start of a page is kept in m_beginFailed, which is not reset, so beginPage and
 * finish refuse from then on.
 */
#include "card/PdfDocument.h"

#include "card/PainterDevice.h"
#include "model/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPdfWriter>

namespace mimosa::card {

// The writer's bytes go straight into a model::PartFile, which sees every failed
// write; Qt's own file output would not tell.
class PdfDocument::Output final : public QIODevice {
public:
    explicit Output(model::PartFile& file) : m_file(file) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return m_file.write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

private:
    model::PartFile& m_file;
};

PdfDocument::PdfDocument(const QString& path, const QPageLayout& layout)
    : m_wanted(path), m_output(std::make_unique<Output>(m_file)),
      m_writer(std::make_unique<QPdfWriter>(m_output.get())) {
    m_writer->setResolution(PdfResolution);
    m_writer->setPageLayout(layout);
    m_writer->setCreator(QStringLiteral("ミモザカード"));
    m_writer->setTitle(QFileInfo(path).completeBaseName());
}

// Discarding comes first because ending an active painter makes the writer emit the rest of the
// document.
PdfDocument::~PdfDocument() {
    // Whatever the writer still has to say goes nowhere.
    m_file.discard();
    if (m_painter.isActive())
        m_painter.end();
}

QPaintDevice& PdfDocument::paintDevice() {
    return *m_writer;
}

bool PdfDocument::beginPage() {
    if (failed())
        return false;
    if (m_pages == 0) {
        // The order matters: the output opens only once the file exists, and the painter begins
        // last because that already makes the writer emit bytes.
        if (!m_file.create(QFile::encodeName(m_wanted).toStdString()) ||
            !m_output->open(QIODevice::WriteOnly) || !m_painter.begin(m_writer.get())) {
            m_beginFailed = true;
            m_file.discard();
            return false;
        }
        // Needed once only, as the same painter stays active across all pages.
        PainterDevice::PreparePainter(m_painter);
    } else if (!m_writer->newPage()) {
        m_beginFailed = true;
        return false;
    }
    ++m_pages;
    return !m_file.failed();
}

bool PdfDocument::failed() const {
    return m_beginFailed || m_file.failed();
}

QString PdfDocument::failureReason() const {
    QString text = QStringLiteral("%1 を書き込めませんでした").arg(path());
    if (m_file.failed())
        text += QStringLiteral("（%1）").arg(
            QString::fromStdString(model::ReasonText(m_file.errorNumber())));
    return text;
}

bool PdfDocument::finish() {
    // Ending the painter emits the last page and the closing parts of the PDF, so the file is
    // tested for a failed write once more afterwards.
    if (m_pages == 0 || failed() || !m_painter.end() || m_file.failed())
        return false;
    m_output->close();
    return m_file.commit();
}

QString PdfDocument::path() const {
    return m_file.path().empty() ? m_wanted : QFile::decodeName(m_file.path().c_str());
}

} // namespace mimosa::card
