#pragma once
// Puts one composed card on paper: the background as a bitmap scaled to the
// card's size, then every visible text, last element first, magnified by
// PrintScale and moved by the margins. One job of one page (or one page of
// the run's PDF document), on the device CreatePrintDevice gives (see
// PrintDeviceFactory.h). Reports its own failures; a print of its own run
// unless a PrintRun is open, and a refusal every later card would meet stops
// that run.
#include "card/PrintImage.h"

namespace mimosa::card {

void PrintCard(const PrintImage& surface);

} // namespace mimosa::card
