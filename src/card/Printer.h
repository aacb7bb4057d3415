#pragma once
// The printer every card goes to: the one chosen in the printer setup
// (QPrintDialog on CurrentPrinter()), or the system's default. Without any
// printer, or with PDF output chosen, cards become pages of a PDF document
// instead (PrintDeviceFactory.h), on the paper of PdfPageLayout().
class QPrinter;
class QPageLayout;

namespace mimosa::card {

QPrinter& CurrentPrinter();

// True when the system has at least one printer.
bool PrinterAvailable();

// The page of PDF output: the current printer's paper and orientation (A4
// portrait until the user chooses another), without margins, so that the
// page's corner is the printable area's corner.
QPageLayout PdfPageLayout();

} // namespace mimosa::card
