#include "card/Printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace mimosa::card {

QPrinter& CurrentPrinter() {
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        // Without a printer Qt falls back to a PDF file; the shop's paper is A4.
        if (!PrinterAvailable())
            p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }();
    return *printer;
}

bool PrinterAvailable() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QPageLayout PdfPageLayout() {
    const QPageLayout chosen = CurrentPrinter().pageLayout();
    return QPageLayout(chosen.pageSize(), chosen.orientation(), QMarginsF());
}

} // namespace mimosa::card
