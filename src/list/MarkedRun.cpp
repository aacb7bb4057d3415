/*
 * Drives a run over the marked records and words its progress and stop messages. The loop asks the
 * host about a stop, shows the progress, then hands the record to the caller's function.
 */
#include "list/MarkedRun.h"

#include "model/AppState.h"
#include "model/Cp932Qt.h"

namespace mimosa::list {

QString ProgressText(const char* title, int number, int total, const model::BukkenRecord& r) {
    using model::cp932::toQString;
    return QString::fromUtf8(title) + QString::number(number) + QStringLiteral("/") +
           QString::number(total) + QStringLiteral("件") + QString::fromLatin1(model::ParaBreak) +
           toQString(r.Code) + QString::fromLatin1(model::NewLine) + toQString(r.BuildingName) +
           QString::fromLatin1(model::NewLine) + toQString(r.RoomNo);
}

// The total fills the first place and the done count the second: done 3 of total 10 gives
// "10件のうち3件".
QString DoneOfTotal(int done, int total) {
    return QStringLiteral("%1件のうち%2件").arg(total).arg(done);
}

RunCount ForEachMarked(MarkedRunHost& host, const char* title, const std::vector<int>& marked,
                       const std::function<bool(int slot, const model::BukkenRecord&)>& each) {
    const auto& list = model::State().PropertyList;
    const int total = host.markedCount();
    RunCount count;
    for (int slot : marked) {
        if (host.stopRequested()) {
            count.stopped = true;
            break;
        }
        // A slot passed over does not raise the count, so the running numbers shown have no gaps.
        if (slot < 0 || static_cast<std::size_t>(slot) >= list.size())
            continue;
        const model::BukkenRecord& r = list[static_cast<std::size_t>(slot)];
        host.showProgress(ProgressText(title, count.done + 1, total, r));
        const bool goOn = each(slot, r);
        // Counted before the result is looked at, so the record that ends the run is included
        // while stopped stays false.
        ++count.done;
        if (!goOn)
            break;
    }
    return count;
}

} // namespace mimosa::list
