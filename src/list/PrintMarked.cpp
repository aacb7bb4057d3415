#include "list/MarkedRun.h"

#include "card/ComposeCard.h"
#include "card/PrintRun.h"
#include "list/Preflight.h"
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

QString DoneOfTotal(int done, int total) {
    return QStringLiteral("%1件のうち%2件").arg(total).arg(done);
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
    if (!ConfirmMarkedRun(MarkedRunKind::Print, marked))
        return;
    int done = 0;
    bool stopped = false;
    {
        // One run for the whole batch: cards kept as PDF files or refused by
        // the spooler are told once, after the window is usable again.
        card::PrintRun run;
        ProgressScope progress(host);
        for (int slot : marked) {
            if (host.stopRequested()) {
                stopped = true;
                break;
            }
            const model::BukkenRecord& r =
                model::State().PropertyList[static_cast<std::size_t>(slot)];
            host.showProgress(ProgressText(PrintingTitle, done + 1, total, r));
            card::ComposeCard(card::CardMode::Print, r);
            ++done;
        }
    }
    if (stopped)
        ui::ShowMessage(QStringLiteral("一括印刷を中止しました") +
                        QString::fromLatin1(model::NewLine) + DoneOfTotal(done, total) +
                        QStringLiteral("を印刷しました"));
}

} // namespace mimosa::list
