#pragma once
// The card's texts from one property: a fresh surface with every element
// written, hidden or resized as the property needs, and the font groups
// applied. Nothing is shown or printed here.
#include "card/PrintImage.h"
#include "model/BukkenRecord.h"
#include "model/Settings.h"

#include <string>

namespace mimosa::card {

// appPath ends in "/". A Kind outside 0..2 gets neither background nor kind
// text (the card shows on white).
PrintImage ComposeSurface(const model::BukkenRecord& record, const model::Settings& settings,
                          const std::string& appPath);

// Font size and top of the building name by its length in CP932 bytes.
struct NameStyle {
    double fontSize;
    int top;
};
NameStyle BuildingNameStyle(std::size_t byteLength);

// Months as the card shows them: 2 → "2", 1.5 → "1.5", 0.5 → "0.5".
std::string MonthsText(float months);

} // namespace mimosa::card
