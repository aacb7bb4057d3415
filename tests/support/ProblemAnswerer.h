#pragma once
// Answers the problem window before a run instead of showing it, and keeps
// every report it was shown.
//
//     test::ProblemAnswerer problems; // goes on unless told otherwise
//     problems.goOn = false;          // 戻る
#include "list/ProblemWindow.h"

#include <vector>

namespace mimosa::test {

class ProblemAnswerer {
public:
    ProblemAnswerer() {
        list::SetProblemResponder([this](const list::ProblemReport& report) {
            reports.push_back(report);
            return goOn;
        });
    }
    ~ProblemAnswerer() { list::SetProblemResponder({}); }
    ProblemAnswerer(const ProblemAnswerer&) = delete;
    ProblemAnswerer& operator=(const ProblemAnswerer&) = delete;

    bool goOn = true;
    std::vector<list::ProblemReport> reports;
};

} // namespace mimosa::test
