/*
 * Runs one card as a job painted through QPainter onto the given QPrinter, and learns from its
 * CUPS queue how the job went. startJob() comes first: it notes the last known job id and opens
 * the painter used for drawing. endJob() closes the painter and looks for the new job by that id
 * and the title. Reasons found go to m_failure.
 */
#include "card/QPrinterDevice.h"

#include "card/CupsQueue.h"
#include "card/PrintRun.h"

#include <QPageLayout>
#include <QPrinter>

namespace mimosa::card {

QPrinterDevice::QPrinterDevice(QPrinter& printer, const QString& jobTitle)
    : PainterDevice(printer), m_printer(printer), m_title(jobTitle) {
    m_printer.setFullPage(false);
    const QPageLayout layout = m_printer.pageLayout();
    m_printer.setPageMargins(layout.minimumMargins(), layout.units());
    m_printer.setDocName(jobTitle);
}

QPrinterDevice::~QPrinterDevice() {
    if (m_painter.isActive())
        m_painter.end();
    // The print dialog proposes a file name from the document's name.
    m_printer.setDocName(QString());
}

bool QPrinterDevice::startJob() {
    const QString queueName = m_printer.printerName();
    if (!queueName.isEmpty()) {
        CupsQueue queue(queueName);
        m_failure = queue.refusal();
        if (!m_failure.isEmpty())
            return false;
        // Read before the painter opens, so that this job is not yet counted. A 0 from PrintRun
        // means the queue is asked instead.
        m_lastJobId = PrintRun::LastJobId(queueName);
        if (m_lastJobId == 0)
            m_lastJobId = queue.lastJobId();
    }
    if (!m_painter.begin(&m_printer)) {
        m_failure = QStringLiteral("プリンタ「%1」を開けませんでした").arg(queueName);
        return false;
    }
    PreparePainter(m_painter);
    attach(&m_painter);
    return true;
}

bool QPrinterDevice::endJob() {
    // Also the way out after a failed startJob() or on a second call.
    if (!m_painter.isActive())
        return false;
    if (!m_painter.end()) {
        m_failure = QStringLiteral("印刷データを送れませんでした");
        return false;
    }
    const QString queueName = m_printer.printerName();
    if (queueName.isEmpty())
        return true;
    int id = 0;
    m_failure = CupsQueue(queueName).jobFailure(m_lastJobId, m_title, &id);
    PrintRun::NoteJobId(queueName, id);
    return m_failure.isEmpty();
}

} // namespace mimosa::card
