#pragma once
// The check before a run over the marked properties: the problems that
// matter to that run, shown in the problem window when there are any. With
// none the run goes ahead without a word.
#include "list/ProblemWindow.h"

#include <vector>

namespace mimosa::list {

enum class MarkedRunKind { Print, Export, Html };

// One row per problem, in list order: for batch printing what the card
// check finds on each card, for web pages a code that names no file; for
// every run a code shared with another marked property.
std::vector<ProblemRow> MarkedProblems(MarkedRunKind kind, const std::vector<int>& marked);

// True when the run goes ahead: nothing found, or the user chose to go on.
bool ConfirmMarkedRun(MarkedRunKind kind, const std::vector<int>& marked);

} // namespace mimosa::list
