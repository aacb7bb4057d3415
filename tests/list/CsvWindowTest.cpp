// The list window's menu, keys, 検索, CSV書出 and CSV取込 driven as a user
// would: the file dialogs answered through the chooser seam, the import and
// search dialogs through their own buttons.
#include "ListTestSupport.h"

#include "list/BukkenList.h"
#include "list/BukkenListIds.h"
#include "list/CsvImportDialog.h"
#include "list/CsvRuns.h"
#include "list/ListModel.h"
#include "list/ProblemWindow.h"
#include "list/SearchDialog.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/PropertyFile.h"
#include "support/MessageAnswerer.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScratchApp.h"
#include "support/WhenShown.h"
#include "ui/FontService.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace mimosa::test {

using list::BukkenList;

namespace {

QString lineText(const BukkenList& w, int row) {
    return w.lines().data(w.lines().index(row)).toString();
}

// The first six characters of a line are the code. Joined with commas in the order shown, they let
// a test check the lines and their sorting in one comparison.
QString codes(const BukkenList& w) {
    QStringList c;
    for (int i = 0; i < w.lines().rowCount(); ++i)
        c << lineText(w, i).left(6).trimmed();
    return c.join(QLatin1Char(','));
}

// One character for each line from the top: * for a marked line, whose text ends in ★, and a dot
// for the others. "..*" means the third line alone is marked.
QString marks(const BukkenList& w) {
    QString m;
    for (int i = 0; i < w.lines().rowCount(); ++i)
        m += lineText(w, i).endsWith(QStringLiteral("★")) ? QLatin1Char('*') : QLatin1Char('.');
    return m;
}

QString fixture(const char* name) {
    return QStringLiteral(MIMOSA_FIXTURES "/list/fixtures/") + QString::fromLatin1(name);
}

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Selects a line with the keyboard and flips its mark with Space.
void markRow(BukkenList& w, int row) {
    auto* list = w.findChild<QListView*>(QString::fromLatin1(list::ids::List));
    list->setCurrentIndex(w.lines().index(row));
    QTest::keyClick(list, Qt::Key_Space);
}

template <class T> void pressIn(QWidget& w, const char* name) {
    auto* b = w.findChild<T*>(QString::fromLatin1(name));
    // A failed QVERIFY2 returns from this helper only. The calling test goes on, though it is
    // already recorded as failed.
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A slot whose
// name ends in _data is not a test: it fills the table for the slot of the same name, which then
// runs once for each row.
class CsvWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchApp> m_app;
    std::unique_ptr<MessageAnswerer> m_boxes;
    std::unique_ptr<BukkenList> m_window;
    // Made once with the object and not renewed by init, so files written by one test are still
    // there for the next. The folder is removed when the object is destroyed.
    QTemporaryDir m_files;
    // What each use of the chooser was for, in order. It shows whether a file dialog would have
    // come up at all, even when the answer was to cancel.
    std::vector<list::CsvFileUse> m_asked;

    // The data file is written first so that the window starts from these records. The returned
    // reference is good until cleanup, or a further open, replaces the window.
    BukkenList& open(const std::vector<model::BukkenRecord>& records) {
        m_app->writeDataFile(records);
        m_window = std::make_unique<BukkenList>();
        m_window->show();
        m_window->activateWindow();
        // The result is dropped on purpose: a platform that does not activate the window should
        // not fail the test at this point.
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(m_window.get());
        return *m_window;
    }

    // The file dialog answers with this path (an empty one: cancelled).
    void chooseFile(const QString& path, list::CsvEncoding encoding = list::CsvEncoding::Cp932) {
        // Path and encoding are captured by value because the call comes after this function has
        // returned. The captured this is why cleanup has to take the chooser away again.
        list::SetCsvFileChooser(
            [this, path, encoding](list::CsvFileUse use,
                                   const QString&) -> std::optional<list::CsvFileChoice> {
                m_asked.push_back(use);
                if (path.isEmpty())
                    return std::nullopt;
                return list::CsvFileChoice{path, encoding};
            });
    }

    QString scratch(const char* name) const { return m_files.filePath(QString::fromLatin1(name)); }

    // bad.csv: 120 rows whose rent is not a number; empty when it cannot be
    // written.
    QString hundredTwentyBadRows() const {
        std::string file = "物件コード,家賃\r\n";
        for (int i = 0; i < 120; ++i)
            file += "R" + std::to_string(i) + ",x\r\n";
        const QString csv = scratch("bad.csv");
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(file.data(), static_cast<qint64>(file.size())) != qint64(file.size()))
            return {};
        return csv;
    }

    static std::vector<model::BukkenRecord> three() {
        return {Rec("C3", "コーポ緑", "103"), Rec("a01", "ハイツ青葉", "201"),
                Rec("B2", "サンプルマンション", "102")};
    }

private slots:
    void init() {
        m_app = std::make_unique<ScratchApp>();
        m_boxes = std::make_unique<MessageAnswerer>(ui::Answer::No);
        m_asked.clear();
    }
    // The window goes first, while the application state and the message answerer it may use still
    // exist. The chooser is emptied because it can hold references to this object or to locals of
    // the test that has just ended.
    void cleanup() {
        m_window.reset();
        list::SetCsvFileChooser({});
        m_boxes.reset();
        m_app.reset();
    }

    void menuBarWithKeyboardAccess() {
        BukkenList& w = open(three());
        auto* bar = w.findChild<QMenuBar*>(QString::fromLatin1(list::ids::MenuBar));
        QVERIFY(bar);
        QStringList titles;
        for (QAction* a : bar->actions())
            titles << a->text();
        // The titles are compared with their & marks, since these give the Alt keys. Without them
        // the menus would look the same but could not be opened by letter.
        QCOMPARE(titles, QStringList({QStringLiteral("ファイル(&F)"), QStringLiteral("検索(&S)")}));
        struct Item {
            const char* name;
            const char* text;
            QKeySequence key;
        } items[] = {
            {list::ids::CsvImport, "CSV取込(&I)…", {}},
            {list::ids::CsvExport, "CSV書出(&E)…", {}},
            {list::ids::Find, "検索(&F)…", QKeySequence(Qt::CTRL | Qt::Key_F)},
            {list::ids::FindNext, "次を検索(&N)", QKeySequence(Qt::Key_F3)},
        };
        for (const Item& item : items) {
            auto* a = w.findChild<QAction*>(QString::fromLatin1(item.name));
            QVERIFY2(a, item.name);
            QCOMPARE(a->text(), QString::fromUtf8(item.text));
            QCOMPARE(a->shortcut(), item.key);
        }
    }

    void spaceMarksEnterOpensTypingJumps() {
        BukkenList& w = open(three());
        int opened = 0;
        // A counter takes the place of the entry form, so opening a line shows no window that
        // would wait for input. CurrentIndex is left at -1, and the list must still hold its three
        // records after both openings.
        w.setEntryForm([&](QWidget*) {
            ++opened;
            model::State().CurrentIndex = -1;
        });
        QListView* list = w.findChild<QListView*>(QString::fromLatin1(list::ids::List));
        list->setFocus();
        // The letter typed is lower case and the code is C3, so the jump ignores case. The line it
        // selects is the one that Space and Enter then act on.
        QTest::keyClicks(list, QStringLiteral("c"));
        QCOMPARE(w.selectedLine(), 2);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(marks(w), QStringLiteral("..*"));
        QCOMPARE(w.markedCount(), 1);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(marks(w), QStringLiteral("..."));
        QTest::keyClick(list, Qt::Key_Return);
        // Return and the keypad's Enter are two different keys in Qt, so both are tried; the count
        // of 2 shows that each opened the line once.
        QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(opened, 2);
        QCOMPARE(model::State().RecordCount, std::int16_t(3));
        // Escape still hides the window, as 戻る does.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // Enter on a focused button presses it, as Space does.
    void enterPressesTheFocusedButton() {
        BukkenList& w = open(three());
        auto* markAll = w.findChild<QPushButton*>(QString::fromLatin1(list::ids::MarkAll));
        markAll->setFocus();
        QTest::keyClick(markAll, Qt::Key_Return);
        QCOMPARE(marks(w), QStringLiteral("***"));
        auto* back = w.findChild<QPushButton*>(QString::fromLatin1(list::ids::Back));
        back->setFocus();
        QTest::keyClick(back, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!w.isVisible());
    }

    void searchFoldsWidthAndCaseAndWraps() {
        BukkenList& w = open({Rec("a01", "ハイツ", "1"), Rec("B2", "ｺｰﾎﾟＡ０１", "2"),
                              Rec("C3", "荘", "3"), Rec("D4", "メゾン", "x")});
        // Set after the window has opened, so the search has to read the records themselves and
        // not just the texts of the lines. The word stands behind a line break, in full-width
        // lower case.
        model::State().PropertyList[2].Remarks = model::cp932::fromUtf8("駅まで\r\nａ０１分");
        QVERIFY(w.findNext(QStringLiteral("Ａ０１")));
        QCOMPARE(w.selectedLine(), 0);
        QListView* list = w.findChild<QListView*>(QString::fromLatin1(list::ids::List));
        // F3 goes on from the selected line and wraps to the start.
        for (int want : {1, 2, 0}) {
            m_boxes->seen.clear();
            QTest::keyClick(list, Qt::Key_F3);
            QCOMPARE(w.selectedLine(), want);
        }
        QVERIFY(w.findNext(QStringLiteral("こーぽ")) == false);
        // The list of boxes was last cleared before the third F3, so exactly one text here also
        // shows that going round to the start raised no message. Hiragana is not folded to
        // katakana, which is why this search fails and leaves the selection alone.
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("見つかりません")});
        QCOMPARE(w.selectedLine(), 0);
        QVERIFY(w.findNext(QStringLiteral("ｺｰﾎﾟ")));
        QCOMPARE(w.selectedLine(), 1);
        // The selected line is the sole match, so the search goes all the way round and ends on it
        // again. That counts as found.
        QVERIFY(w.findNext(QStringLiteral("コーポ"))); // half-width kana by full-width
        QCOMPARE(w.selectedLine(), 1);
    }

    void ctrlFOpensTheSearchDialog() {
        BukkenList& w = open(three());
        QListView* list = w.findChild<QListView*>(QString::fromLatin1(list::ids::List));
        list->setFocus();
        // The checks inside the callback do not run if the dialog fails to appear, so this flag
        // has to be verified afterwards. Otherwise the test would pass without having looked at
        // anything.
        bool shown = false;
        // The watcher has to be in place before the key is pressed, because the dialog is answered
        // from inside this callback while the key press is still being handled.
        const auto watch =
            WhenShown(QString::fromLatin1(list::ids::SearchDialog), [&](QWidget* window) {
                auto& d = *qobject_cast<list::SearchDialog*>(window);
                shown = true;
                QCOMPARE(d.windowTitle(), QStringLiteral("検索"));
                auto* text = d.findChild<QLineEdit*>(QString::fromLatin1(list::ids::SearchText));
                QVERIFY(text);
                text->setText(QStringLiteral("ｂ２"));
                QTest::keyClick(text, Qt::Key_Return);
            });
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(shown);
        QCOMPARE(w.selectedLine(), 1);
        // F3 repeats without the dialog, and the dialog starts from the text.
        QTest::keyClick(list, Qt::Key_F3);
        QCOMPARE(w.selectedLine(), 1);
        const auto again =
            WhenShown(QString::fromLatin1(list::ids::SearchDialog), [&](QWidget* window) {
                auto& d = *qobject_cast<list::SearchDialog*>(window);
                QCOMPARE(d.text(), QStringLiteral("ｂ２"));
                d.reject();
            });
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    }

    void exportWritesTheMarkedOrAllAfterAsking() {
        BukkenList& w = open(three());
        const QString path = scratch("out.csv");
        chooseFile(path);
        // Without marks the export asks first. A No must end it before the file chooser is
        // reached, which the empty m_asked and the absent file confirm.
        m_boxes->answer(ui::Answer::No);
        w.exportCsv();
        QCOMPARE(m_boxes->texts().first(),
                 QStringLiteral("印の付いた物件がありません\r\n全 3 件を書き出しますか"));
        QVERIFY(m_asked.empty());
        QVERIFY(!QFile::exists(path));

        m_boxes->answer(ui::Answer::Yes);
        w.exportCsv();
        const std::vector<model::BukkenRecord>& all = model::State().PropertyList;
        // The expected slots follow the lines shown: a01 is in slot 1, B2 in slot 2 and C3 in slot
        // 0.
        QCOMPARE(readAll(path).toStdString(),
                 list::CsvContent(all, {1, 2, 0}, list::CsvEncoding::Cp932));
        QCOMPARE(m_boxes->texts().last(),
                 QStringLiteral("3 件を書き出しました\r\n") + QDir::toNativeSeparators(path));

        // Marked lines only; the existing file is replaced only after asking.
        markRow(w, 2);
        m_boxes->answer(ui::Answer::No);
        // The encoding changes together with the mark, so each refused or accepted replacement
        // shows in the bytes. After No the file still holds all three records as CP932; after Yes
        // it holds slot 0 alone, as UTF-8 with its mark.
        chooseFile(path, list::CsvEncoding::Utf8);
        w.exportCsv();
        QCOMPARE(m_boxes->seen.back().text,
                 QDir::toNativeSeparators(path) +
                     QStringLiteral("\r\r\nは既にあります。置き換えますか"));
        QCOMPARE(m_boxes->seen.back().defaultButton, ui::Answer::No);
        QCOMPARE(readAll(path).toStdString(),
                 list::CsvContent(all, {1, 2, 0}, list::CsvEncoding::Cp932));
        m_boxes->answer(ui::Answer::Yes);
        w.exportCsv();
        QCOMPARE(readAll(path).toStdString(), list::CsvContent(all, {0}, list::CsvEncoding::Utf8));
        QVERIFY(readAll(path).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(m_boxes->unscripted, 0);
    }

    void exportFailureSaysWhy() {
        BukkenList& w = open(three());
        // With all lines marked there is no question about exporting everything, so the one box
        // expected below must be the failure message.
        pressIn<QPushButton>(w, list::ids::MarkAll); // 全選択
        QVERIFY(QDir(m_files.path()).mkdir(QStringLiteral("locked")));
        ReadOnlyFolder folder(scratch("locked").toStdString());
        // Some accounts and file systems can create files in such a folder all the same. The
        // export would then succeed and there would be no failure to check.
        if (!folder.active())
            QSKIP("this file system cannot refuse new files here");
        const QString path = scratch("locked/x.csv");
        chooseFile(path);
        w.exportCsv();
        QCOMPARE(m_boxes->seen.size(), qsizetype(1));
        // Only the beginning is compared, up to the path. What follows is the cause, whose wording
        // may differ between systems.
        QVERIFY(m_boxes->seen[0].text.startsWith(QStringLiteral("CSV書出に失敗しました\r\n") +
                                                 path + QStringLiteral("\r\n")));
        QCOMPARE(m_boxes->seen[0].icon, ui::Icon::Exclamation);
        QVERIFY(!QFile::exists(path));
    }

    void importShowsEverythingAndChangesNothingUntilOk() {
        BukkenList& w = open({Rec("Z9", "荘", "1"), Rec("B02", "旧ハイツ", "9")});
        // The data file and the records are copied before the import, so that the state after
        // Cancel can be compared as a whole and not field by field.
        const std::string before = m_app->readDataFile();
        const std::vector<model::BukkenRecord> listBefore = model::State().PropertyList;
        chooseFile(fixture("excel-sjis.csv"));
        bool shown = false;
        const auto watch =
            WhenShown(QString::fromLatin1(list::ids::ImportDialog), [&](QWidget* window) {
                auto& d = *qobject_cast<list::CsvImportDialog*>(window);
                shown = true;
                QCOMPARE(d.windowTitle(), QStringLiteral("CSV取込"));
                // The file has three good rows. B02 is already in the list, which leaves A01 and
                // C03 as new, and two of the 3000 slots are taken, so there is room for 2998 more.
                QCOMPARE(d.findChild<QLabel*>(QString::fromLatin1(list::ids::NewCount))->text(),
                         QStringLiteral("2 件（あと 2998 件入ります）"));
                QCOMPARE(
                    d.findChild<QLabel*>(QString::fromLatin1(list::ids::ExistingCount))->text(),
                    QStringLiteral("1 件"));
                QCOMPARE(d.findChild<QPlainTextEdit*>(QString::fromLatin1(list::ids::RefusedList))
                             ->toPlainText(),
                         QStringLiteral("8 行目: 家賃が数値ではありません"));
                pressIn<QPushButton>(d, list::ids::CancelButton);
            });
        w.importCsv();
        QVERIFY(shown);
        QCOMPARE(m_asked, std::vector<list::CsvFileUse>{list::CsvFileUse::ImportCsv});
        QVERIFY(model::State().PropertyList == listBefore);
        QCOMPARE(codes(w), QStringLiteral("B02,Z9"));
        QCOMPARE(model::State().RecordCount, std::int16_t(2));
        QCOMPARE(m_app->readDataFile(), before);
        // Cancelling is silent: neither a question nor a notice may follow the dialog.
        QCOMPARE(m_boxes->seen.size(), qsizetype(0));
    }

    void importOkAddsReplacesAndMarks_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("skip") << false;
    }
    void importOkAddsReplacesAndMarks() {
        QFETCH(bool, replace);
        // The list holds B02 already.
        BukkenList& w = open({Rec("Z9", "荘", "1"), Rec("B02", "旧ハイツ", "9")});
        chooseFile(fixture("excel-utf8.csv"));
        const auto watch =
            WhenShown(QString::fromLatin1(list::ids::ImportDialog), [&](QWidget* window) {
                auto& d = *qobject_cast<list::CsvImportDialog*>(window);
                pressIn<QRadioButton>(d, replace ? list::ids::ReplaceExisting
                                                 : list::ids::SkipExisting);
                pressIn<QPushButton>(d, list::ids::OkButton);
            });
        w.importCsv();
        const model::AppState& st = model::State();
        QCOMPARE(st.RecordCount, std::int16_t(4));
        // Two records were there and two are added, with either choice. The lines are sorted by
        // code, while the slots keep the old records first and put A01 and C03 behind them in file
        // order, as checked below.
        QCOMPARE(codes(w), QStringLiteral("A01,B02,C03,Z9"));
        // The marks show what the import changed. B02 is marked when it was replaced and left bare
        // when it was skipped; Z9 is not in the file and stays unmarked both times.
        QCOMPARE(marks(w), replace ? QStringLiteral("***.") : QStringLiteral("*.*."));
        QCOMPARE(st.PropertyList[1].BuildingName,
                 model::cp932::fromUtf8(replace ? "ハイツ”青葉”" : "旧ハイツ"));
        QCOMPARE(st.PropertyList[2].Code, std::string("A01   "));
        QCOMPARE(st.PropertyList[3].Code, std::string("C03   "));
        QCOMPARE(w.selectedLine(), 2); // the last one stored
        // Saved at once, as any change of the list.
        QVERIFY(m_app->readDataFile() ==
                model::SerializePropertyData(st.PropertyList, st.RecordCount));
    }

    void importReportIsSavedWhole() {
        BukkenList& w = open(three());
        const QString csv = hundredTwentyBadRows();
        QVERIFY(!csv.isEmpty());
        const QString report = scratch("report.txt");
        QString suggestedReport;
        // This chooser answers by use: the report goes to its own path and anything else gets the
        // CSV. It refers to locals of this test, which is sound because importCsv returns before
        // they go out of scope and cleanup removes the chooser.
        list::SetCsvFileChooser(
            [&](list::CsvFileUse use,
                const QString& suggested) -> std::optional<list::CsvFileChoice> {
                if (use == list::CsvFileUse::Report) {
                    suggestedReport = suggested;
                    return list::CsvFileChoice{report};
                }
                return list::CsvFileChoice{csv};
            });
        const auto watch =
            WhenShown(QString::fromLatin1(list::ids::ImportDialog), [&](QWidget* window) {
                auto& d = *qobject_cast<list::CsvImportDialog*>(window);
                const QStringList shown =
                    d.findChild<QPlainTextEdit*>(QString::fromLatin1(list::ids::RefusedList))
                        ->toPlainText()
                        .split(QLatin1Char('\n'));
                // The box shows a limited number of rows and one closing line. That line speaks of
                // 20 more out of 120, so 100 are shown, and the saved report has to hold the rest.
                QCOMPARE(shown.size(), list::CsvImportDialog::ShownProblems + 1);
                QCOMPARE(shown.last(),
                         QStringLiteral("…ほか 20 行（報告を保存すると全部見られます）"));
                // The report is saved while the dialog is open and does not depend on ＯＫ.
                // Cancelling afterwards keeps the list at its three records.
                pressIn<QPushButton>(d, list::ids::SaveReport);
                pressIn<QPushButton>(d, list::ids::CancelButton);
            });
        w.importCsv();
        // The suggested name is the CSV's own without its extension, plus _報告.txt, in the same
        // folder.
        QCOMPARE(suggestedReport, m_files.filePath(QStringLiteral("bad_報告.txt")));
        const QString text = model::cp932::toQString(readAll(report).toStdString());
        QVERIFY(text.contains(QStringLiteral("取り込めない行: 120\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\n121 行目: 家賃が数値ではありません\r\n")));
        QCOMPARE(model::State().RecordCount, std::int16_t(3));
    }

    // However long the report, the dialog stays on the screen, its title bar
    // and ＯＫ included: on a short screen (a scaled display, as
    // list_csv_short_screen_test gives it) the refused rows give way.
    void importDialogFitsTheScreen() {
        BukkenList& w = open(three());
        const QString csv = hundredTwentyBadRows();
        QVERIFY(!csv.isEmpty());
        chooseFile(csv);
        bool shown = false;
        const auto watch =
            WhenShown(QString::fromLatin1(list::ids::ImportDialog), [&](QWidget* window) {
                shown = true;
                // The available area leaves out panels and task bars, and frameGeometry includes
                // the title bar, so the whole frame has to fit into what the user can really see.
                const QRect room = window->screen()->availableGeometry();
                QVERIFY2(room.contains(window->frameGeometry()),
                         qPrintable(QStringLiteral("%1 of %2")
                                        .arg(window->frameGeometry().height())
                                        .arg(room.height())));
                auto* ok =
                    window->findChild<QPushButton*>(QString::fromLatin1(list::ids::OkButton));
                // A button's geometry is given in its parent's coordinates. The check means what
                // it says as long as ＯＫ is a direct child of the dialog; inside a nested widget it
                // would need mapping first.
                QVERIFY(window->rect().contains(ok->geometry()));
                pressIn<QPushButton>(*window, list::ids::CancelButton);
            });
        w.importCsv();
        QVERIFY(shown);
    }

    void importRefusesWhatItCannotRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("no code column")
            << QByteArray("a,b\r\n1,2\r\n")
            << QStringLiteral("1 行目の見出しに「物件コード」の列がありません");
        QTest::newRow("open quote")
            << QByteArray("物件コード\r\n\"A1\r\n")
            << QStringLiteral("2 行目から CSV の形式が正しくありません（閉じていない引用符など）");
    }
    void importRefusesWhatItCannotRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        BukkenList& w = open(three());
        const QString path = scratch("in.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes. Without it the import could read a file that is
        // still empty and report a different reason.
        f.close();
        chooseFile(path);
        w.importCsv();
        // The exact list of boxes shows that a fatal file ends the import with one message and
        // without the import dialog, which this test does not watch for.
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("CSV取込できません\r\n") + path +
                                               QStringLiteral("\r\r\n") + why});
        QCOMPARE(model::State().RecordCount, std::int16_t(3));
    }

    void importOfAFolderIsRefused() {
        BukkenList& w = open(three());
        chooseFile(m_files.path());
        w.importCsv();
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY(m_boxes->texts()[0].endsWith(QStringLiteral("ファイルではなくフォルダです")));
    }

    // F1 opens the guide in the file dialogs too, as in every window.
    void f1InTheFileDialogsOpensTheGuide_data() {
        // The use travels as an int, a type the test table can store without registering the enum
        // as a metatype.
        QTest::addColumn<int>("use");
        QTest::newRow("CSV書出") << int(list::CsvFileUse::ExportCsv);
        QTest::newRow("CSV取込") << int(list::CsvFileUse::ImportCsv);
        QTest::newRow("report") << int(list::CsvFileUse::Report);
    }
    void f1InTheFileDialogsOpensTheGuide() {
        QFETCH(int, use);
        bool opened = false;
        // Both watchers are set before the dialog opens, because ChooseCsvFile returns only after
        // it has been closed. The first closes the guide and the second presses F1 in the file
        // dialog and then closes that.
        auto help = WhenShown(QStringLiteral("HelpWindow"), [&](QWidget* w) {
            opened = true;
            w->close();
        });
        auto dialog = WhenShown(QString::fromLatin1(list::ids::FileDialog), [&](QWidget* d) {
            d->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(d);
            // The key goes to the widget with the focus, as a real key press would, since that is
            // where a dialog could swallow F1. If nothing has the focus, the dialog itself gets
            // it.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : d, Qt::Key_F1);
            d->close();
        });
        // No chooser is installed in this test, so the program's own dialog comes up. Closing it
        // without a choice has to give no value, as a cancel does.
        QVERIFY(!list::ChooseCsvFile(nullptr, list::CsvFileUse(use), m_files.path()));
        QVERIFY(opened);
    }

    // The dialogs of the list window look like the program's other windows:
    // light grey, the windows' face, and ｷｬﾝｾﾙ written as on their buttons.
    void dialogsLookLikeTheOtherWindows() {
        list::SearchDialog search(QString{});
        list::CsvImport import;
        list::CsvImportDialog importDialog(import, scratch("a.csv"), 10);
        list::ProblemWindow problems({QStringLiteral("このまま印刷しますか？"),
                                      QStringLiteral("印刷する"),
                                      {{"A1", QStringLiteral("荘"), QStringLiteral("問題")}}});
        // The font name is passed through the same lookup as the program uses, because a machine
        // without that face draws a different family, and that one is the name to expect.
        const QString face = ui::DrawnFamily(QStringLiteral("ＭＳ ゴシック"));
        for (QDialog* d : std::initializer_list<QDialog*>{&search, &importDialog, &problems}) {
            const QString name = d->objectName();
            QVERIFY2(d->autoFillBackground(), qPrintable(name));
            QCOMPARE(d->palette().color(QPalette::Window), QColor(192, 192, 192));
            QCOMPARE(d->font().family(), face);
        }
        // ProblemWindow is left out of this loop; only the search and import dialogs are checked
        // for the wording of their cancel button.
        for (QDialog* d : std::initializer_list<QDialog*>{&search, &importDialog}) {
            auto* cancel = d->findChild<QPushButton*>(QString::fromLatin1(list::ids::CancelButton));
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        }
    }
};

} // namespace mimosa::test

// Supplies main with a QApplication, which widgets need before they can be created. The moc file
// is included after it because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_MAIN(mimosa::test::CsvWindowTest)
#include "CsvWindowTest.moc"
