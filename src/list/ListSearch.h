#pragma once
// 検索: the next list line whose property holds a text, where full-width and
// half-width forms and upper and lower case count as the same.
#include "list/ListLines.h"
#include "model/BukkenRecord.h"

#include <QString>

#include <vector>

namespace mimosa::list {

// The form both sides are compared in: NFKC, then case-folded.
QString SearchFold(const QString& text);

// Position of the first line after `after` (wrapping round to the first line,
// and ending with `after` itself) whose code, building name, room, address,
// station or remarks contains needle; -1 when none does or needle is empty.
int FindLine(const ListLines& lines, const std::vector<model::BukkenRecord>& list, int after,
             const QString& needle);

} // namespace mimosa::list
