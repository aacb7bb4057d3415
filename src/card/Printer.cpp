#include "card/Printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace mimosa::card {

QPrinter& CurrentPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool PrinterAvailable() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

} // namespace mimosa::card
