#pragma once
// The PDF document of a print run without a printer: a page per card, all
// pages through one writer, so the background and the fonts are stored once
// per document, not once per card. The file is written as it goes under
// "<name>.part" (model::PartFile): a write that fails is seen at once, and
// only a finished document gets its name, never replacing another file.
#include "model/PartFile.h"

#include <QPageLayout>
#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;

namespace mimosa::card {

// Dots per inch of a PDF page: those of a printer page
// (QPrinter::HighResolution), so the two get the same geometry.
inline constexpr int PdfResolution = 1200;

class PdfDocument {
public:
    // The file will be path, or its next free numbered name; nothing is
    // created before the first page.
    PdfDocument(const QString& path, const QPageLayout& layout);
    ~PdfDocument(); // an unfinished document leaves no file
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // What the pages are measured and drawn for: the page's size and
    // resolution, text metrics.
    QPaintDevice& paintDevice();
    // Starts the next page (the first creates the file). False when the file
    // cannot be created or a write has failed.
    bool beginPage();
    // Draws on the current page.
    QPainter& painter() { return m_painter; }
    int pages() const { return m_pages; }

    bool failed() const;
    // Why the document could not be written, for the user.
    QString failureReason() const;

    // Completes the last page and the document and gives the file its name.
    // False when it could not be written.
    bool finish();
    // The file's name: the one it will get, or has after finish().
    QString path() const;

private:
    class Output;

    QString m_wanted;
    model::PartFile m_file;
    std::unique_ptr<Output> m_output;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_pages = 0;
    bool m_beginFailed = false;
};

} // namespace mimosa::card
