// "外部出力": the marked records into a new dated file in the export folder.
#include "list/ExportFile.h"
#include "list/MarkedRun.h"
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
    model::WriteResult result;
    {
        ProgressScope progress(host);
        result = ExportMarked(fileName, state.PropertyList, host.markedSlotsInListOrder(),
                              [&](int number, const model::BukkenRecord& r) {
                                  host.showProgress(ProgressText(OutputTitle, number, total, r));
                              });
    }

    if (!result)
        ui::ShowMessage(QStringLiteral("外部出力に失敗しました") +
                            QString::fromLatin1(model::NewLine) + toQString(FolderOf(fileName)),
                        ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
}

} // namespace mimosa::list
