// The "外部出力" and "HTML作成" runs against a fake list window.
#include "list/ExportFile.h"
#include "list/HtmlPage.h"
#include "list/MarkedRun.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/Cp932Qt.h"
#include "model/PropertyFile.h"
#include "support/MessageAnswerer.h"
#include "support/ProblemAnswerer.h"
#include "support/ScratchApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace mimosa::test {

namespace {

std::string sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// Plays the list window: a test sets the marks and the moment of the stop, and the run's calls are
// recorded for checking. A run is expected to call beginProgress, then showProgress per record,
// then endProgress.
class FakeHost : public list::MarkedRunHost {
public:
    std::vector<int> marked;
    QStringList progress;
    int begins = 0;
    int ends = 0;
    bool inProgress = false;
    bool progressOutsideRun = false;

    int markedCount() const override { return static_cast<int>(marked.size()); }
    // Handed over as it stands, so a test must fill it in list order itself.
    std::vector<int> markedSlotsInListOrder() const override { return marked; }
    void beginProgress() override {
        ++begins;
        inProgress = true;
    }
    void showProgress(const QString& text) override {
        // Once set it stays set, so a single text shown before beginProgress or after endProgress
        // is still seen when the test ends.
        progressOutsideRun |= !inProgress;
        progress << text;
    }
    void endProgress() override {
        ++ends;
        inProgress = false;
    }
    // 中止 pressed once this many records have been shown (-1: never).
    int stopAfter = -1;
    // Asks for equality, not "at least": with 2, the stop is seen only by a run that asks after
    // the second text and before the third. 0 stops before the first record, and -1 can never
    // equal a size.
    bool stopRequested() override { return static_cast<int>(progress.size()) == stopAfter; }
};

// For text compared with what the user is shown, which is a QString, where sj gives the bytes
// stored in a record.
QString sj2q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file fails the content check that
    // follows.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden entries are included so that a leftover temporary file with a dot name would show.
// Sorting by name lets tests compare against a fixed list.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// One object serves all the tests, so init rebuilds everything a test can change and cleanup takes
// it down again. A test sets its answers and marks, starts a run, then checks the boxes seen, the
// calls made on the host and the folder's entries.
class ExportRunsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<ScratchApp> m_app;
    // Questions with no answer given get Yes.
    std::optional<MessageAnswerer> m_boxes;
    FakeHost m_host;
    std::optional<ProblemAnswerer> m_problems;

    // Ends in a slash because file names are appended to it directly, here and in ExportPath.
    QString folder() const { return m_dir->path() + "/"; }

    // Five properties in slots 0..4; the list shows them by code.
    void fillList() {
        // By code the slots run 1, 3, 0, 4, 2. Room numbers follow the slot, so B002 in slot 3 has
        // room 204.
        const char* codes[] = {"C003  ", "A001  ", "E005  ", "B002  ", "D004  "};
        auto& st = model::State();
        for (int i = 0; i < 5; ++i) {
            model::BukkenRecord r = model::SampleRecord();
            r.Code = codes[i];
            r.RoomNo = std::to_string(201 + i);
            r.BuildingName = sj("ハイツ") + std::to_string(i);
            st.PropertyList[static_cast<std::size_t>(i)] = r;
        }
        // The count is held apart from the slots and has to agree with the five just filled.
        st.RecordCount = 5;
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_app.emplace();
        auto& s = model::State().settings;
        s.ExportPath = folder().toStdString();
        s.CompanyName = sj("ＬＵＰＩＮＯ不動産");
        s.ContactMailAddress = "info@lupino.example.jp";
        fillList();
        // A fresh host also clears the counters, the progress texts and stopAfter left by the test
        // before.
        m_host = FakeHost{};
        m_host.marked = {1, 3, 4}; // A001, B002, D004
        m_boxes.emplace(ui::Answer::Yes);
        m_problems.emplace();
    }
    // Called after a failed test too. Things go in the reverse order of init, the folder last.
    void cleanup() {
        m_problems.reset();
        m_boxes.reset();
        m_app.reset();
        m_dir.reset();
    }

    void exportWithoutMarksRefuses() {
        m_host.marked.clear();
        list::ExportMarkedFile(m_host);
        QCOMPARE(m_boxes->seen.size(), 1);
        QCOMPARE(m_boxes->seen[0].text, QStringLiteral("出力対象が未設定です"));
        QCOMPARE(m_boxes->seen[0].buttons, ui::Buttons::Ok);
        // The refusal comes before any progress is shown, and its one box takes the place of the
        // file name question.
        QCOMPARE(m_host.begins, 0);
        QVERIFY(entries(folder()).isEmpty());
    }

    void exportAsksWithTheFullPathAndNoWritesNothing() {
        m_boxes->answer(ui::Answer::No);
        list::ExportMarkedFile(m_host);
        // The folder is empty, so the name offered must carry number 00.
        const QString name =
            folder() + QString::fromStdString(list::DateStamp(list::Today())) + ".d00";
        QCOMPARE(m_boxes->seen.size(), 1);
        QCOMPARE(m_boxes->seen[0].text, name + "\r\r\nというファイル名で外部出力します");
        QCOMPARE(m_boxes->seen[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(m_boxes->seen[0].defaultButton, ui::Answer::Yes);
        QCOMPARE(m_host.begins, 0);
        QVERIFY(entries(folder()).isEmpty());
    }

    void exportWritesTheMarkedRecordsWithProgress() {
        const QString stamp = QString::fromStdString(list::DateStamp(list::Today()));
        // An empty file takes number 00, so the run has to offer and write 01.
        QFile(folder() + stamp + ".d00").open(QIODevice::WriteOnly);
        list::ExportMarkedFile(m_host);
        QCOMPARE(m_boxes->seen.size(), 1); // the question only
        QVERIFY(m_boxes->seen[0].text.startsWith(folder() + stamp + ".d01\r\r\n"));

        const auto& st = model::State();
        QStringList expected;
        // Progress counts from 1 while marks count from 0: n = 1 takes slot 3 and must read 2/3
        // with B002.
        for (int n = 0; n < 3; ++n)
            expected << list::ProgressText(list::OutputTitle, n + 1, 3,
                                           st.PropertyList[static_cast<std::size_t>(
                                               m_host.marked[static_cast<std::size_t>(n)])]);
        QCOMPARE(m_host.progress, expected);
        QVERIFY(m_host.progress[0].startsWith(QStringLiteral("《出力中》1/3件\r\r\nA001  \r\n")));
        QCOMPARE(m_host.begins, 1);
        QCOMPARE(m_host.ends, 1);
        QVERIFY(!m_host.progressOutsideRun);

        const QByteArray bytes = readAll(folder() + stamp + ".d01");
        std::vector<model::BukkenRecord> loaded(10);
        QCOMPARE(model::ParsePropertyData(bytes.toStdString(), loaded, {}), 3);
        QVERIFY(loaded[0] == st.PropertyList[1]);
        QVERIFY(loaded[1] == st.PropertyList[3]);
        QVERIFY(loaded[2] == st.PropertyList[4]);
        // The file that was there stays, and nothing besides the new one is added.
        QCOMPARE(entries(folder()), QStringList({stamp + ".d00", stamp + ".d01"}));
    }

    void exportThatCannotCreateItsFileSaysSoAndNamesTheFolder() {
        const QString missing = folder() + "missing/";
        model::State().settings.ExportPath = missing.toStdString();
        list::ExportMarkedFile(m_host);
        QCOMPARE(m_boxes->seen.size(), 2);
        QCOMPARE(m_boxes->seen[1].text, QStringLiteral("外部出力に失敗しました\r\n") + missing);
        // Compares the two counts instead of fixing them at 1: whether or not progress was opened
        // before the failure, it must not be left open.
        QCOMPARE(m_host.begins, m_host.ends);
        QVERIFY(!m_host.inProgress);
        QVERIFY(entries(folder()).isEmpty());
    }

    void htmlWithoutMarksRefuses() {
        m_host.marked.clear();
        list::WriteHtmlPages(m_host);
        QCOMPARE(m_boxes->seen.size(), 1);
        QCOMPARE(m_boxes->seen[0].text, QStringLiteral("出力対象が未設定です"));
        QVERIFY(entries(folder()).isEmpty());
    }

    void htmlWithoutMailAddressRefuses() {
        // The marks from init are still set, so the refusal can only come from the address.
        model::State().settings.ContactMailAddress.clear();
        list::WriteHtmlPages(m_host);
        QCOMPARE(m_boxes->seen.size(), 1);
        QCOMPARE(m_boxes->seen[0].text, QStringLiteral("メールアドレスが未設定です"));
        QCOMPARE(m_boxes->seen[0].buttons, ui::Buttons::Ok);
        QCOMPARE(m_host.begins, 0);
        QVERIFY(entries(folder()).isEmpty());
    }

    void htmlAsksAndNoWritesNothing() {
        m_boxes->answer(ui::Answer::No);
        list::WriteHtmlPages(m_host);
        QCOMPARE(m_boxes->seen.size(), 1);
        QCOMPARE(m_boxes->seen[0].text, folder() + QStringLiteral("\r\nにＨＴＭＬ文を作成します"));
        QCOMPARE(m_boxes->seen[0].defaultButton, ui::Answer::Yes);
        QCOMPARE(m_host.begins, 0);
        QVERIFY(entries(folder()).isEmpty());
    }

    void htmlWritesOnePagePerMarkedProperty() {
        list::WriteHtmlPages(m_host);
        QCOMPARE(m_boxes->seen.size(), 1); // the question only
        // The padding of the code is dropped for the file name: "A001  " gives A001.htm.
        QCOMPARE(entries(folder()), QStringList({"A001.htm", "B002.htm", "D004.htm"}));
        QCOMPARE(m_host.progress.size(), 3);
        QVERIFY(m_host.progress[2].startsWith(QStringLiteral("《出力中》3/3件\r\r\nD004  ")));
        QCOMPARE(m_host.ends, 1);
        const QByteArray page = readAll(folder() + "B002.htm");
        // Code without padding, a hyphen and the room number: slot 3 has 201 + 3 = 204.
        QVERIFY(page.contains("<TD>B002-204</TD></TR>\r\n"));
        QVERIFY(page.contains("mailto:info@lupino.example.jp"));
    }

    void htmlTakesTheShopsTitleAndTransactionLine() {
        auto& s = model::State().settings;
        s.PageTitle = sj("ミモザ不動産");
        s.TransactionType = "";
        list::WriteHtmlPages(m_host);
        const QByteArray page = readAll(folder() + "B002.htm");
        // The page is written in CP932, so the title is searched for by those bytes.
        QVERIFY(page.contains(QByteArray::fromStdString(sj("<TITLE>ミモザ不動産</TITLE>\r\n"))));
        QVERIFY(!page.contains("<FONT SIZE=\"2\">"));
        QVERIFY(page.contains("</TABLE></CENTER>\r\n\r\n<!"));
    }

    void htmlSkipsUnsafeCodesAndNamesThemAtTheEnd() {
        auto& list = model::State().PropertyList;
        // Used as they are, these codes would lead out of the export folder or into a folder below
        // it. Slot 4 keeps D004, so one page can still be written.
        list[1].Code = "../x  ";
        list[3].Code = "a/b   ";
        // Makes the folder that "a/b" points into, so a page written there would succeed and be
        // found below, not fail for want of a folder.
        QDir().mkpath(folder() + "out/a");
        model::State().settings.ExportPath = (folder() + "out/").toStdString();
        list::WriteHtmlPages(m_host);
        // Told before the run, and gone on with.
        QCOMPARE(m_problems->reports.size(), std::size_t(1));
        const list::ProblemRow notAName[] = {
            {"../x", sj2q("ハイツ1"), QStringLiteral("物件コードがファイル名に使えません")},
            {"a/b", sj2q("ハイツ3"), QStringLiteral("物件コードがファイル名に使えません")}};
        QCOMPARE(m_problems->reports[0].rows,
                 std::vector<list::ProblemRow>(std::begin(notAName), std::end(notAName)));
        QCOMPARE(m_problems->reports[0].goCaption, QStringLiteral("作成する"));
        // A page for "../x" would have landed here, beside out.
        QCOMPARE(entries(folder()), QStringList({"out"}));
        QCOMPARE(entries(folder() + "out"), QStringList({"D004.htm", "a"}));
        QVERIFY(entries(folder() + "out/a").isEmpty());
        // Skipped properties are shown in the progress as well, so the count still reaches 3.
        QCOMPARE(m_host.progress.size(), 3);
        QCOMPARE(m_boxes->seen.size(), 2);
        const QString closing = m_boxes->seen[1].text;
        QVERIFY2(closing.contains(QStringLiteral("「../x」")), qPrintable(closing));
        QVERIFY2(closing.contains(QStringLiteral("「a/b」")), qPrintable(closing));
        // The closing message names only the properties left out.
        QVERIFY(!closing.contains("D004"));
    }

    // Two marked properties of one code would write one page; told before,
    // and 戻る writes nothing. Without such a problem nothing is asked.
    void sharedCodesAreToldBeforeEitherRun_data() {
        QTest::addColumn<bool>("html");
        QTest::newRow("外部出力") << false;
        QTest::newRow("HTML作成") << true;
    }
    void sharedCodesAreToldBeforeEitherRun() {
        QFETCH(bool, html);
        // One body for both runs, so the duplicate check is held to the same rules in each; html
        // picks the run.
        auto run = [&] { html ? list::WriteHtmlPages(m_host) : list::ExportMarkedFile(m_host); };
        run();
        // With three different codes nothing is reported, and the run leaves three pages or one
        // data file.
        QVERIFY(m_problems->reports.empty());
        QCOMPARE(entries(folder()).size(), html ? 3 : 1);
        // Emptied and made again, so that whatever is found after the second run was written by
        // it.
        QVERIFY(QDir(folder()).removeRecursively() && QDir().mkpath(folder()));

        // Slots 1 and 4 now share a code, and each gets its own row. B002 in slot 3 is unique and
        // must not appear.
        model::State().PropertyList[4].Code = "A001  "; // D004 becomes a second A001
        m_problems->goOn = false;
        m_host.progress.clear();
        run();
        QCOMPARE(m_problems->reports.size(), std::size_t(1));
        const list::ProblemRow shared[] = {
            {"A001", sj2q("ハイツ1"), QStringLiteral("物件コードが重複しています")},
            {"A001", sj2q("ハイツ4"), QStringLiteral("物件コードが重複しています")}};
        QCOMPARE(m_problems->reports[0].rows,
                 std::vector<list::ProblemRow>(std::begin(shared), std::end(shared)));
        QCOMPARE(m_problems->reports[0].goCaption,
                 html ? QStringLiteral("作成する") : QStringLiteral("出力する"));
        // The counter was not cleared between the runs, so still being 1 proves that the second
        // never opened its progress.
        QCOMPARE(m_host.begins, 1); // only the first run
        QVERIFY(entries(folder()).isEmpty());
    }

    // 中止 after some records: those are written whole, the rest not at all,
    // and the closing message counts them.
    void stoppedExportWritesTheRecordsDoneSoFar() {
        // The marks are 1, 3, 4: A001 and B002 are shown, then the stop comes before D004.
        m_host.stopAfter = 2;
        list::ExportMarkedFile(m_host);
        const QString name =
            folder() + QString::fromStdString(list::DateStamp(list::Today())) + ".d00";
        QCOMPARE(m_host.progress.size(), 2);
        QCOMPARE(m_boxes->seen.size(), 2);
        QCOMPARE(m_boxes->seen[1].text,
                 QStringLiteral("外部出力を中止しました\r\n3件のうち2件を出力しました\r\n") + name);
        const auto& st = model::State();
        const std::vector<model::BukkenRecord> done{st.PropertyList[1], st.PropertyList[3]};
        // Equal to the data file of just those two records, byte for byte, so neither half a
        // record nor a trace of the third may be there.
        QCOMPARE(readAll(name).toStdString(), model::SerializePropertyData(done, 2));
        QCOMPARE(entries(folder()).size(), 1);
        QVERIFY(!m_host.inProgress);
    }

    void exportStoppedBeforeItsFirstRecordWritesNoFile() {
        // No text has been shown at the first check, so 0 matches at once.
        m_host.stopAfter = 0;
        list::ExportMarkedFile(m_host);
        QCOMPARE(m_boxes->seen.size(), 2);
        // Unlike the message after a later stop, this one ends without a file name, as there is no
        // file to point to.
        QCOMPARE(m_boxes->seen[1].text,
                 QStringLiteral("外部出力を中止しました\r\n3件のうち0件を出力しました"));
        QVERIFY(entries(folder()).isEmpty());
    }

    void stoppedHtmlKeepsThePagesDoneSoFar() {
        m_host.stopAfter = 1;
        list::WriteHtmlPages(m_host);
        QCOMPARE(entries(folder()), QStringList({"A001.htm"}));
        const model::Settings& s = model::State().settings;
        // The page must be complete: it is compared with one built afresh from slot 1 and the same
        // settings.
        QCOMPARE(
            readAll(folder() + "A001.htm").toStdString(),
            list::PropertyPage(model::State().PropertyList[1], {s.CompanyName, s.ContactMailAddress,
                                                                s.PageTitle, s.TransactionType}));
        QCOMPARE(m_boxes->seen.size(), 2);
        QCOMPARE(
            m_boxes->seen[1].text,
            QStringLiteral("HTML作成を中止しました\r\n3件のうち1件のＨＴＭＬ文を作成しました"));
        QCOMPARE(m_boxes->seen[1].icon, ui::Icon::None);
    }

    void htmlReportsPagesThatCannotBeWritten() {
        model::State().settings.ExportPath = (folder() + "missing/").toStdString();
        list::WriteHtmlPages(m_host);
        QCOMPARE(m_boxes->seen.size(), 2);
        const QString closing = m_boxes->seen[1].text;
        // The run goes on after a page fails, and the codes are gathered into a single closing
        // message, not one box per page.
        for (const char* code : {"A001", "B002", "D004"})
            QVERIFY2(closing.contains(QString("「%1」").arg(code)), qPrintable(closing));
        QVERIFY(closing.contains(folder() + "missing/"));
        QVERIFY(entries(folder()).isEmpty());
    }
};

} // namespace mimosa::test

// Starts a core application without a GUI, which suffices because the fake host and the answerers
// stand in for windows. The moc file is included since the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(mimosa::test::ExportRunsTest)
#include "ExportRunsTest.moc"
