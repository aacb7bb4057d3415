// CSV書出 and CSV取込 of the list window.
#include "list/CsvRuns.h"

#include "list/BukkenList.h"
#include "list/BukkenListIds.h"
#include "list/CsvImport.h"
#include "list/CsvImportDialog.h"
#include "list/ExportFile.h"
#include "list/ListModel.h"
#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "model/Cp932Qt.h"
#include "ui/MessageBox.h"
#include "ui/SaveNow.h"
#include "ui/Services.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <cerrno>

namespace mimosa::list {

namespace {

// The filter text carries the encoding choice: ChooseCsvFile compares the selected filter with
// CsvUtf8Filter, so the dialog must be given these same constants.
const QString CsvShiftJisFilter = QStringLiteral("CSV Shift_JIS (*.csv)");
const QString CsvUtf8Filter = QStringLiteral("CSV UTF-8 BOM付き (*.csv)");

// One chooser for the whole program, held in a function-local static so that it is built on first
// use. An empty function means that no replacement is set.
CsvFileChooser& chooserSlot() {
    static CsvFileChooser chooser;
    return chooser;
}

QString newLine() {
    return QString::fromLatin1(model::NewLine);
}

std::string fileSystemPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void SetCsvFileChooser(CsvFileChooser chooser) {
    chooserSlot() = std::move(chooser);
}

// Returns nullopt when the user cancels. A chooser that was set takes over completely: it gets the
// use and the suggestion, and the code for the dialog below is not reached.
std::optional<CsvFileChoice> ChooseCsvFile(QWidget* parent, CsvFileUse use,
                                           const QString& suggested) {
    // An empty std::function tests false, which is how clearing the chooser leads back to the real
    // dialog.
    if (const CsvFileChooser& c = chooserSlot())
        return c(use, suggested);
    QFileDialog dialog(parent);
    dialog.setObjectName(QString::fromLatin1(ids::FileDialog));
    // Replacing is asked by the program itself, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    switch (use) {
    case CsvFileUse::ExportCsv:
        dialog.setWindowTitle(QStringLiteral("CSV書出"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({CsvShiftJisFilter, CsvUtf8Filter});
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(suggested);
        break;
    case CsvFileUse::ImportCsv:
        dialog.setWindowTitle(QStringLiteral("CSV取込"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(
            {QStringLiteral("CSV (*.csv *.CSV *.txt)"), QStringLiteral("すべてのファイル (*)")});
        // For an import the suggestion is a folder, so it sets where the dialog opens; the two
        // saving cases preselect a file name instead.
        dialog.setDirectory(suggested);
        break;
    case CsvFileUse::Report:
        dialog.setWindowTitle(QStringLiteral("取込の報告を保存"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("テキスト (*.txt)")});
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(suggested);
        break;
    }
    ui::InstallHelpKey(&dialog);
    // An accepted dialog without a file is treated as a cancel, which keeps the call to first()
    // below from running on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    CsvFileChoice choice{dialog.selectedFiles().first()};
    // Cp932 stays in force unless the UTF-8 filter was picked, and the filter counts only for an
    // export.
    if (use == CsvFileUse::ExportCsv && dialog.selectedNameFilter() == CsvUtf8Filter)
        choice.encoding = CsvEncoding::Utf8;
    return choice;
}

bool MayReplace(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well;
    // otherwise such a link would be replaced without a question.
    if (!info.exists() && !info.isSymLink())
        return true;
    return ui::AskYesNo(QDir::toNativeSeparators(path) + QString::fromLatin1(model::ParaBreak) +
                            QStringLiteral("は既にあります。置き換えますか"),
                        ui::Answer::No);
}

// Settles what to write, then where, and only then builds the content. Each refusal or cancel up
// to that point returns with nothing written.
void BukkenList::exportCsv() {
    const ListLines& lines = m_model->lines();
    if (lines.size() == 0) {
        ui::ShowMessage(QStringLiteral("書き出す物件がありません"));
        return;
    }
    std::vector<int> targets = lines.markedSlots();
    // Without marks the export can still cover the whole list, but only after the user agrees to
    // the full count.
    if (targets.empty()) {
        if (!ui::AskYesNo(QStringLiteral("印の付いた物件がありません") + newLine() +
                              QStringLiteral("全 %1 件を書き出しますか").arg(lines.size()),
                          ui::Answer::Yes))
            return;
        targets = lines.allSlots();
    }
    const model::AppState& st = model::State();
    // ExportPath is joined directly to the name, so it has to end in its own slash: "/data/" on 31
    // January 2025 gives "/data/物件一覧20250131.csv".
    const QString suggested = model::cp932::toQString(st.settings.ExportPath) +
                              QStringLiteral("物件一覧") +
                              QString::fromStdString(DateStamp(Today())) + QStringLiteral(".csv");
    const std::optional<CsvFileChoice> choice =
        ChooseCsvFile(this, CsvFileUse::ExportCsv, suggested);
    if (!choice || !MayReplace(choice->path))
        return;

    // Passed to CsvContent by address and read again after the write, where false adds the note
    // about unreadable characters to the success message.
    bool lossless = true;
    const std::string content = CsvContent(st.PropertyList, targets, choice->encoding, &lossless);
    // Written whole: a failed write leaves an older file of that name as it was.
    const model::WriteResult written =
        model::WriteFileAtomic(fileSystemPath(choice->path), content);
    const QString where = QDir::toNativeSeparators(choice->path);
    if (!written) {
        ui::ShowMessage(QStringLiteral("CSV書出に失敗しました") + newLine() + where + newLine() +
                            QStringLiteral("理由: ") +
                            QString::fromStdString(model::ReasonText(written.errorNumber)),
                        ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
        return;
    }
    QString done = QStringLiteral("%1 件を書き出しました").arg(targets.size()) + newLine() + where;
    if (!lossless)
        done += QString::fromLatin1(model::ParaBreak) +
                QStringLiteral("Shift_JIS として読めない文字は「\uFFFD」になっています");
    ui::ShowMessage(done);
}

// Works in two stages: ReadCsvImport compares the file with the current list and yields a plan,
// the dialog shows that plan, and only after it is accepted does ApplyCsvImport receive the list
// to change.
void BukkenList::importCsv() {
    model::AppState& st = model::State();
    const std::optional<CsvFileChoice> choice =
        ChooseCsvFile(this, CsvFileUse::ImportCsv, model::cp932::toQString(st.settings.ExportPath));
    if (!choice)
        return;
    const QString where = QDir::toNativeSeparators(choice->path);
    auto refuse = [&](const QString& why) {
        ui::ShowMessage(QStringLiteral("CSV取込できません") + newLine() + where +
                            QString::fromLatin1(model::ParaBreak) + why,
                        ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
    };
    // Only a regular file of a sane size is read (a pipe or device would
    // never end).
    const model::ReadResult read =
        model::ReadRegularFile(fileSystemPath(choice->path), MaxCsvFileBytes);
    // Tests whether bytes were delivered, not whether there are any: an empty file that was read
    // goes on to ReadCsvImport. EFBIG gets its own text with the limit, where shifting by 20 turns
    // bytes into MB (16777216 gives 16).
    if (!read.bytes) {
        refuse(
            read.errorNumber == EFBIG
                ? QStringLiteral("ファイルが大きすぎます（%1 MB まで）").arg(MaxCsvFileBytes >> 20)
                : QString::fromStdString(model::ReasonText(read.errorNumber)));
        return;
    }
    const CsvImport import =
        ReadCsvImport(*read.bytes, st.PropertyList, st.RecordCount, st.settings.DefaultRecord);
    // A fatal text concerns the file as a whole, so the run ends before the dialog; refused single
    // rows are shown in the dialog instead.
    if (!import.fatal.empty()) {
        refuse(QString::fromStdString(import.fatal));
        return;
    }
    // The dialog keeps a reference to import, not a copy, so import must outlive it; being
    // declared earlier in this function, it does.
    CsvImportDialog dialog(import, choice->path, FreeSlots(st.RecordCount), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CsvImportResult result =
        ApplyCsvImport(import, dialog.replaceExisting(), st.PropertyList, st.RecordCount);
    showStored(result.added, result.replaced);
    // The list is saved only if a record was added or replaced; an import that skipped everything
    // causes no write.
    if (!result.added.empty() || !result.replaced.empty())
        ui::SaveListNow();
}

} // namespace mimosa::list
