// "外部出力": the marked records into a new dated file in the export folder.
#include "list/ExportFile.h"
#include "list/MarkedRun.h"
#include "list/Preflight.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "ui/MessageBox.h"

namespace mimosa::list {

using model::cp932::toQString;

void ExportMarkedFile(MarkedRunHost& host) {
    if (host.markedCount() == 0) {
        ui::ShowMessage(QStringLiteral("出力対象が未設定です"));
        return;
    }
    auto& state = model::State();
    const std::string fileName = ExportFileName(state.settings.ExportPath, Today());
    if (!ui::AskYesNo(toQString(fileName) + QString::fromLatin1(model::ParaBreak) +
                          QStringLiteral("というファイル名で外部出力します"),
                      ui::Answer::Yes))
        return;

    const int total = host.markedCount();
    const std::vector<int> marked = host.markedSlotsInListOrder();
    if (!ConfirmMarkedRun(MarkedRunKind::Export, marked))
        return;
    // The records are gathered first and written as one file at the end, so
    // a stopped run leaves a whole file of the records done so far.
    std::vector<int> done;
    RunCount count;
    model::WriteResult result{true, {}}; // nothing written, nothing failed
    {
        ProgressScope progress(host);
        count = ForEachMarked(host, OutputTitle, marked, [&](int slot, const model::BukkenRecord&) {
            done.push_back(slot);
            return true;
        });
        if (!done.empty() || !count.stopped)
            result = ExportMarked(fileName, state.PropertyList, done);
    }

    const QString nl = QString::fromLatin1(model::NewLine);
    if (!result)
        ui::ShowMessage(QStringLiteral("外部出力に失敗しました") + nl +
                            toQString(FolderOf(fileName)),
                        ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
    else if (count.stopped)
        ui::ShowMessage(QStringLiteral("外部出力を中止しました") + nl +
                        DoneOfTotal(count.done, total) + QStringLiteral("を出力しました") +
                        (done.empty() ? QString() : nl + toQString(fileName)));
}

} // namespace mimosa::list
