#include "list/MarkedRun.h"

#include "card/ComposeCard.h"
#include "card/PrintRun.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "ui/MessageBox.h"

namespace mimosa::list {

QString ProgressText(const char* title, int number, int total, const model::BukkenRecord& r) {
    using model::cp932::toQString;
    return QString::fromUtf8(title) + QString::number(number) + QStringLiteral("/") +
           QString::number(total) + QStringLiteral("件") + QString::fromLatin1(model::ParaBreak) +
           toQString(r.Code) + QString::fromLatin1(model::NewLine) + toQString(r.BuildingName) +
           QString::fromLatin1(model::NewLine) + toQString(r.RoomNo);
}

void PrintMarked(MarkedRunHost& host) {
    if (host.markedCount() == 0) {
        ui::ShowMessage(QStringLiteral("印刷対象が未設定です"));
        return;
    }
    if (!ui::AskYesNo(QStringLiteral("一括印刷を開始します"), ui::Answer::Yes))
        return;
    const int total = host.markedCount();
    const std::vector<int> marked = host.markedSlotsInListOrder();
    // One run for the whole batch: one PDF document without a printer, and
    // what the spooler refused told once, after the window is usable again.
    card::PrintRun run;
    ProgressScope progress(host);
    int number = 0;
    for (int slot : marked) {
        const model::BukkenRecord& r = model::State().PropertyList[static_cast<std::size_t>(slot)];
        host.showProgress(ProgressText(PrintingTitle, ++number, total, r));
        card::ComposeCard(card::CardMode::Print, r);
        // A refusal the next cards would meet as well has been told once.
        if (card::PrintRun::Stopped())
            break;
    }
}

} // namespace mimosa::list
