/*
 * Finds marked records that would share an output file name, by counting the names first and then
 * picking out the slots whose name was counted more than once.
 */
#include "list/MarkedCheck.h"

#include "list/HtmlPage.h"

#include <string>
#include <unordered_map>

namespace mimosa::list {

std::vector<int> SharedCodeSlots(const std::vector<model::BukkenRecord>& list,
                                 const std::vector<int>& marked) {
    auto inList = [&](int slot) {
        return slot >= 0 && static_cast<std::size_t>(slot) < list.size();
    };
    // Counting everything first lets the earliest of a group be reported too: if slots 4 and 9 of
    // 4, 7, 9 share a name, the result is 4, 9.
    std::unordered_map<std::string, int> uses;
    for (int slot : marked)
        if (inList(slot))
            ++uses[PageFileName(list[static_cast<std::size_t>(slot)])];
    std::vector<int> shared;
    for (int slot : marked)
        if (inList(slot) && uses[PageFileName(list[static_cast<std::size_t>(slot)])] > 1)
            shared.push_back(slot);
    return shared;
}

} // namespace mimosa::list
