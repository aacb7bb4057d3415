#pragma once
#include "model/BukkenRecord.h"

#include <cstdint>

namespace mimosa::card {

// Composes the card of one property; mode 0 prints it at once (PrintCard, a
// print run of its own unless a PrintRun is open), any other mode shows the
// modal preview. Always returns 0; printing reports its own failures.
// Tests print to a RecordingPrinter (tests/support/RecordingPrinter.h).
std::int16_t ComposeCard(std::int16_t mode, const model::BukkenRecord& record);

} // namespace mimosa::card
