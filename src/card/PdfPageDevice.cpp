/*
 * Maps a print job to one page of a shared document: starting it adds the page and borrows the
 * document's painter, ending it gives the painter back but leaves the document open.
 */
#include "card/PdfPageDevice.h"

#include "card/PdfDocument.h"

namespace mimosa::card {

PdfPageDevice::PdfPageDevice(PdfDocument& document)
    : PainterDevice(document.paintDevice()), m_document(document) {}

bool PdfPageDevice::startJob() {
    if (!m_document.beginPage()) {
        m_failure = m_document.failureReason();
        return false;
    }
    m_started = true;
    attach(&m_document.painter());
    return true;
}

bool PdfPageDevice::endJob() {
    attach(nullptr);
    if (!m_started || m_document.failed()) {
        m_failure = m_document.failureReason();
        return false;
    }
    return true;
}

} // namespace mimosa::card
