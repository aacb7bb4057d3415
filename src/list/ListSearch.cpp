/*
 * Searches the records behind the list lines, walking in display order and using each line's slot
 * to reach its record.
 */
#include "list/ListSearch.h"

#include "model/Cp932Qt.h"

namespace mimosa::list {

// For example, full-width "ＡＢＣ" and half-width "abc" both become "abc".
QString SearchFold(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

namespace {

// Fields are tested one at a time, so a needle cannot match across the end of one and the start of
// the next.
bool holds(const model::BukkenRecord& r, const QString& folded) {
    for (const std::string* field :
         {&r.Code, &r.BuildingName, &r.RoomNo, &r.Address, &r.Station, &r.Remarks})
        if (!field->empty() && SearchFold(model::cp932::toQString(*field)).contains(folded))
            return true;
    return false;
}

} // namespace

int FindLine(const ListLines& lines, const std::vector<model::BukkenRecord>& list, int after,
             const QString& needle) {
    const QString folded = SearchFold(needle);
    const int n = lines.size();
    if (folded.isEmpty() || n == 0)
        return -1;
    const int start = after < 0 || after >= n ? n - 1 : after;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        const int slot = lines.slot(i);
        if (slot >= 0 && static_cast<std::size_t>(slot) < list.size() &&
            holds(list[static_cast<std::size_t>(slot)], folded))
            return i;
    }
    return -1;
}

} // namespace mimosa::list
