#include "list/MarkedRun.h"

#include "card/ComposeCard.h"
#include "card/PrintRun.h"
#include "list/Preflight.h"
#include "model/AppState.h"
#include "ui/MessageBox.h"

namespace mimosa::list {

void PrintMarked(MarkedRunHost& host) {
    if (host.markedCount() == 0) {
        ui::ShowMessage(QStringLiteral("印刷対象が未設定です"));
        return;
    }
    if (!ui::AskYesNo(QStringLiteral("一括印刷を開始します"), ui::Answer::Yes))
        return;
    const int total = host.markedCount();
    const std::vector<int> marked = host.markedSlotsInListOrder();
    if (!ConfirmMarkedRun(MarkedRunKind::Print, marked))
        return;
    // One run for the whole batch: one PDF document without a printer, and
    // one closing message (the stop, the document, what the spooler refused)
    // once the window is usable again.
    card::PrintRun run;
    ProgressScope progress(host);
    const RunCount count =
        ForEachMarked(host, PrintingTitle, marked, [](int, const model::BukkenRecord& r) {
            card::ComposeCard(card::CardMode::Print, r);
            // A refusal the next cards would meet as well has been told once.
            return !card::PrintRun::Stopped();
        });
    if (count.stopped)
        card::PrintRun::AddNotice(
            QStringLiteral("一括印刷を中止しました") + QString::fromLatin1(model::NewLine) +
            DoneOfTotal(count.done, total) + QStringLiteral("を印刷しました"));
}

} // namespace mimosa::list
