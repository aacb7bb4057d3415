#include "card/ComposeCard.h"

namespace mimosa::card {

std::int16_t ComposeCard(std::int16_t, const model::BukkenRecord&) {
    return 0;
}

} // namespace mimosa::card
