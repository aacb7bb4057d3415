#pragma once
// A card's job on a real printer: one job of one page, margins at the
// printer's minimum, so that device (0, 0) is the printable area's corner.
// The CUPS queue is asked before and after the job whether it took it.
#include "card/PainterDevice.h"

#include <QPainter>

class QPrinter;

namespace mimosa::card {

class QPrinterDevice final : public PainterDevice {
public:
    // The job will carry jobTitle (unique per job: it finds the job in CUPS).
    QPrinterDevice(QPrinter& printer, const QString& jobTitle);
    ~QPrinterDevice() override;

    bool startJob() override;
    bool endJob() override;
    QString failureReason() const override { return m_failure; }

private:
    QPrinter& m_printer;
    QPainter m_painter;
    QString m_title;
    QString m_failure;
    int m_lastJobId = 0;
};

} // namespace mimosa::card
