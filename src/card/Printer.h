#pragma once
// The printer every card goes to: the one chosen in the printer setup, or the
// system's default.
class QPrinter;

namespace mimosa::card {

QPrinter& CurrentPrinter();

// True when the system has at least one printer.
bool PrinterAvailable();

} // namespace mimosa::card
