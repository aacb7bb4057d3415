#pragma once
#include "model/BukkenRecord.h"

namespace mimosa::card {

enum class CardMode {
    Print,   // at once, without a window (PrintCard)
    Preview, // in the modal preview window, until the user closes it
};

// Composes the card of one property and prints or shows it. A print is a
// print run of its own unless a PrintRun is open; printing reports its own
// failures. Tests print to a RecordingPrinter (tests/support/RecordingPrinter.h).
void ComposeCard(CardMode mode, const model::BukkenRecord& record);

} // namespace mimosa::card
