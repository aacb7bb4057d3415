#pragma once
// A card's page in the print run's PDF document: its "job" starts a page of
// the document and ends with that page drawn; the document itself is
// completed when the run ends (PrintRun).
#include "card/PainterDevice.h"

namespace mimosa::card {

class PdfDocument;

class PdfPageDevice final : public PainterDevice {
public:
    explicit PdfPageDevice(PdfDocument& document);

    bool startJob() override;
    // False when the document could not be written so far.
    bool endJob() override;
    QString failureReason() const override { return m_failure; }

private:
    PdfDocument& m_document;
    bool m_started = false;
    QString m_failure;
};

} // namespace mimosa::card
