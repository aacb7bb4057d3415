/*
 * Collects the problems of the marked records and, if there are any, asks the user whether to go
 * on. MarkedProblems() reads the application state and returns rows, and ConfirmMarkedRun() adds
 * the wording for the kind of run and passes the report to AskToGoOn().
 */
#include "list/Preflight.h"

#include "card/CardCheck.h"
#include "card/CardChecker.h"
#include "card/CardComposition.h"
#include "list/HtmlPage.h"
#include "list/MarkedCheck.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/TextRules.h"
#include "ui/WaitCursor.h"

#include <optional>
#include <unordered_set>

namespace mimosa::list {

namespace {

using model::cp932::toQString;

ProblemRow row(const model::BukkenRecord& r, const QString& problem) {
    return {toQString(model::TrimTrailingSpaces(r.Code)), toQString(r.BuildingName), problem};
}

} // namespace

std::vector<ProblemRow> MarkedProblems(MarkedRunKind kind, const std::vector<int>& marked) {
    const model::AppState& st = model::State();
    const auto& list = st.PropertyList;
    ui::WaitCursor wait;
    const std::vector<int> sharedList = SharedCodeSlots(list, marked);
    // The set serves the lookup for each slot in the loop below; the order of the rows comes from
    // marked.
    const std::unordered_set<int> shared(sharedList.begin(), sharedList.end());
    // Built only for printing, and then one checker serves every card. The other kinds leave it
    // empty, which is what the loop tests.
    std::optional<card::CardChecker> checker;
    if (kind == MarkedRunKind::Print)
        checker.emplace();

    std::vector<ProblemRow> rows;
    for (int slot : marked) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= list.size())
            continue;
        const model::BukkenRecord& r = list[static_cast<std::size_t>(slot)];
        if (checker) {
            // The variable has the name of the namespace. Names followed by :: still find the
            // namespace, so card::ProblemText(p, card) works with both.
            const card::PrintImage card = card::ComposeSurface(r, st.settings, st.AppPath);
            for (const card::CardProblem& p : checker->check(card))
                rows.push_back(row(r, QString::fromStdString(card::ProblemText(p, card))));
        }
        if (kind == MarkedRunKind::Html && !HasPlainPageName(r))
            rows.push_back(row(r, QStringLiteral("物件コードがファイル名に使えません")));
        // Applies to every kind and comes last, so one record can give several rows: its card
        // problems or page name first, then the shared code.
        if (shared.count(slot))
            rows.push_back(row(r, QStringLiteral("物件コードが重複しています")));
    }
    return rows;
}

bool ConfirmMarkedRun(MarkedRunKind kind, const std::vector<int>& marked) {
    ProblemReport report;
    report.rows = MarkedProblems(kind, marked);
    // An empty report means the run may start without a question.
    if (report.rows.empty())
        return true;
    // Only the question and the button caption differ between the kinds.
    switch (kind) {
    case MarkedRunKind::Print:
        report.question = QStringLiteral("このまま印刷しますか？");
        report.goCaption = QStringLiteral("印刷する");
        break;
    case MarkedRunKind::Export:
        report.question = QStringLiteral("このまま外部出力しますか？");
        report.goCaption = QStringLiteral("出力する");
        break;
    case MarkedRunKind::Html:
        report.question = QStringLiteral("このままＨＴＭＬ文を作成しますか？");
        report.goCaption = QStringLiteral("作成する");
        break;
    }
    return AskToGoOn(report);
}

} // namespace mimosa::list
