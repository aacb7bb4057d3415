#pragma once
// The printer every card goes to: the one chosen in the printer setup
// (QPrintDialog on CurrentPrinter()), or the system's default. Without any
// printer, or with PDF output chosen, cards become PDF files in the export
// folder instead (PrintDeviceFactory.h).
class QPrinter;

namespace mimosa::card {

QPrinter& CurrentPrinter();

// True when the system has at least one printer.
bool PrinterAvailable();

} // namespace mimosa::card
