#pragma once
#include "model/BukkenRecord.h"

#include <cstdint>

namespace mimosa::card {

// Composes the card of one property; mode 0 prints it at once, any other mode
// shows the modal preview. Always returns 0.
std::int16_t ComposeCard(std::int16_t mode, const model::BukkenRecord& record);

} // namespace mimosa::card
