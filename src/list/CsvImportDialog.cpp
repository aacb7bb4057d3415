/*
 * Shows what ReadCsvImport found before the list is touched: the file's facts, the counts of new
 * and known properties, and the refused rows. The user picks whether known properties are
 * replaced, can save the report, and accepts or cancels. The dialog itself does not change the
 * list; it ends with accept or reject, and replaceExisting gives the choice to whoever applies the
 * import.
 */
#include "list/CsvImportDialog.h"

#include "list/BukkenListIds.h"
#include "list/CsvRuns.h"
#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/Services.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace mimosa::list {

namespace {

QString joined(const std::vector<std::string>& names) {
    QStringList list;
    // The names are UTF-8, which is what fromStdString expects.
    for (const std::string& n : names)
        list << QString::fromStdString(n);
    return list.join(QStringLiteral("、"));
}

QLabel* value(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // File and column names come from outside. QLabel's default would guess the format and could
    // render a name containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

CsvImportDialog::CsvImportDialog(const CsvImport& import, const QString& fileName, int freeSlots,
                                 QWidget* parent)
    : QDialog(parent), m_import(import), m_fileName(fileName) {
    setObjectName(QString::fromLatin1(ids::ImportDialog));
    setWindowTitle(QStringLiteral("CSV取込"));
    ui::UseGreyWindow(this);
    setFont(ui::MakeFont(QStringLiteral("ＭＳ ゴシック"), 10.5));

    // Created without a parent; the dialog's layout takes ownership when it is added below.
    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("ファイル:"),
                  value(QDir::toNativeSeparators(fileName) + QStringLiteral("（") +
                            (import.encoding == CsvEncoding::Utf8 ? QStringLiteral("UTF-8")
                                                                  : QStringLiteral("Shift_JIS")) +
                            QStringLiteral("）"),
                        this));
    facts->addRow(QStringLiteral("読んだ行:"),
                  value(QStringLiteral("%1 行").arg(import.rowsRead), this));
    QString fresh = QStringLiteral("%1 件").arg(import.newCount);
    // Three cases: 5 new with 2 free warns that just 2 go in, 2 new with 2 free tells how much
    // room there is, and 0 new adds nothing.
    if (import.newCount > freeSlots)
        fresh += QStringLiteral("（上限 %1 件まで、入るのは %2 件だけです）")
                     .arg(model::MaxRecords)
                     .arg(freeSlots);
    else if (import.newCount > 0)
        fresh += QStringLiteral("（あと %1 件入ります）").arg(freeSlots);
    auto* freshLabel = value(fresh, this);
    freshLabel->setObjectName(QString::fromLatin1(ids::NewCount));
    facts->addRow(QStringLiteral("新しい物件:"), freshLabel);
    auto* existing = value(QStringLiteral("%1 件").arg(import.existingCount), this);
    existing->setObjectName(QString::fromLatin1(ids::ExistingCount));
    facts->addRow(QStringLiteral("一覧にある物件:"), existing);
    if (!import.ignored.empty())
        facts->addRow(QStringLiteral("使わない列:"), value(joined(import.ignored), this));
    // The note in parentheses matches ReadCsvImport, which fills missing fields from the defaults
    // for a new property and from the stored record for a known one.
    if (!import.missing.empty())
        facts->addRow(QStringLiteral("ない列:"),
                      value(joined(import.missing) +
                                QStringLiteral(
                                    "（新しい物件はデフォルトの値、一覧にある物件は今の値のまま）"),
                            this));

    auto* choice = new QGroupBox(QStringLiteral("一覧にある物件（同じ物件コード）"), this);
    // Both radio buttons have the group box as parent, which makes them exclude each other.
    m_replace = new QRadioButton(QStringLiteral("置き換える(&R)"), choice);
    m_replace->setObjectName(QString::fromLatin1(ids::ReplaceExisting));
    auto* skip = new QRadioButton(QStringLiteral("飛ばす(&K)"), choice);
    skip->setObjectName(QString::fromLatin1(ids::SkipExisting));
    // Skipping is preselected, so overwriting stored properties takes a deliberate click.
    skip->setChecked(true);
    auto* choiceRow = new QHBoxLayout(choice);
    choiceRow->addWidget(m_replace);
    choiceRow->addWidget(skip);
    choiceRow->addStretch();
    // With no known property the choice has no effect; the group is greyed and stays on skip.
    choice->setEnabled(import.existingCount > 0);

    auto* problems =
        new QGroupBox(QStringLiteral("取り込めない行: %1 行").arg(import.refused.size()), this);
    auto* list = new QPlainTextEdit(problems);
    list->setObjectName(QString::fromLatin1(ids::RefusedList));
    list->setReadOnly(true);
    // Keeps each refused row on one line; long reasons scroll sideways.
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    // The line number is filled in before the reason is appended, so a "%1" inside a quoted cell
    // is not taken for a placeholder.
    for (std::size_t i = 0; i < import.refused.size() && i < ShownProblems; ++i)
        lines << QStringLiteral("%1 行目: ").arg(import.refused[i].line) +
                     QString::fromStdString(import.refused[i].reason);
    if (import.refused.size() > ShownProblems)
        lines << QStringLiteral("…ほか %1 行（報告を保存すると全部見られます）")
                     .arg(import.refused.size() - ShownProblems);
    list->setPlainText(lines.join(QLatin1Char('\n')));
    auto* save = new QPushButton(QStringLiteral("報告を保存(&S)…"), problems);
    save->setObjectName(QString::fromLatin1(ids::SaveReport));
    // Push buttons in a dialog are auto-default, so with focus here Enter would open the save
    // dialog. Switched off, Enter goes to ＯＫ.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &CsvImportDialog::saveReport);
    auto* problemsLayout = new QVBoxLayout(problems);
    problemsLayout->addWidget(list);
    problemsLayout->addWidget(save, 0, Qt::AlignRight);
    // Hides the save button along with the list, so the report is offered when at least one row
    // was refused.
    problems->setVisible(!import.refused.empty());

    auto* note = value(QStringLiteral("ＯＫを押すまで一覧は変わりません。"), this);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("ＯＫ"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QString::fromLatin1(ids::OkButton));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QString::fromLatin1(ids::CancelButton));
    // accept and reject close the dialog with a result code; acting on it is up to the caller.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(facts);
    layout->addWidget(choice);
    // The stretch factor gives spare height to this group rather than to the facts or buttons.
    layout->addWidget(problems, 1);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // As big as it asks to be, within the screen and the frame the window
    // manager gave the list window (a scaled display can be shorter than a
    // long report): the list of refused rows gives way.
    QSize size(std::max(sizeHint().width(), 560), sizeHint().height());
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QWidget* framed = parent ? parent->window() : nullptr;
        // The dialog's own frame is not known before it is shown, so the list window's serves as
        // the measure: 816×639 outside and 800×600 inside gives 16×39 to leave free.
        const QSize frame = framed ? framed->frameGeometry().size() - framed->size() : QSize();
        size = size.boundedTo(screen->availableGeometry().size() - frame);
    }
    // The minimum is applied last and wins over the screen limit, so the layout is not squeezed
    // below what it needs.
    resize(size.expandedTo(minimumSizeHint()));
    ui::InstallHelpKey(this);
    ui::CenterWindow(this);
}

bool CsvImportDialog::replaceExisting() const {
    // Reads the widget directly, so the dialog object must still exist when this is called after
    // it closes.
    return m_replace->isChecked();
}

void CsvImportDialog::saveReport() {
    const QFileInfo csv(m_fileName);
    // completeBaseName cuts at the last dot only: "list.v2.csv" suggests "list.v2_報告.txt" in the
    // same folder.
    const QString suggested =
        csv.dir().filePath(csv.completeBaseName() + QStringLiteral("_報告.txt"));
    const std::optional<CsvFileChoice> choice = ChooseCsvFile(this, CsvFileUse::Report, suggested);
    // Cancelling the file choice or declining to replace a file ends here without a message, and
    // the import dialog stays open.
    if (!choice || !MayReplace(choice->path))
        return;
    // The two names are encoded differently: encodeName gives the path in the form the file system
    // takes, while the report wants the CSV's name in UTF-8.
    const model::WriteResult written =
        model::WriteFileAtomic(QFile::encodeName(choice->path).toStdString(),
                               CsvImportReport(m_import, m_fileName.toStdString()));
    // A failed write is reported with the path and the system's reason; the dialog stays open, so
    // another place can be tried. Success shows no message.
    if (!written)
        ui::ShowMessage(QStringLiteral("報告を保存できませんでした") +
                            QString::fromLatin1(model::NewLine) +
                            QDir::toNativeSeparators(choice->path) +
                            QString::fromLatin1(model::NewLine) + QStringLiteral("理由: ") +
                            QString::fromStdString(model::ReasonText(written.errorNumber)),
                        ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
}

} // namespace mimosa::list
