#pragma once
// What goes wrong in a run over several marked properties at once, beyond
// what goes wrong with each of them.
#include "model/BukkenRecord.h"

#include <vector>

namespace mimosa::list {

// The marked among these whose code another of them has too (codes compared
// without trailing spaces, as the page and card files are named), in the
// order given: they write the same page and the same card file.
std::vector<int> SharedCodeSlots(const std::vector<model::BukkenRecord>& list,
                                 const std::vector<int>& marked);

} // namespace mimosa::list
