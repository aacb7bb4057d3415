// The check before the runs over the marked properties: what it finds with
// the printer's own metrics and the shipped backgrounds, the window that
// lists it, and the batch that goes on or not.
#include "ListTestSupport.h"

#include "card/Printer.h"
#include "list/BukkenList.h"
#include "list/BukkenListIds.h"
#include "list/Preflight.h"
#include "list/ProblemWindow.h"
#include "list/ProblemWindowIds.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "support/MessageAnswerer.h"
#include "support/ProblemAnswerer.h"
#include "support/RecordingPrinter.h"
#include "support/ScratchApp.h"

#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace mimosa::test {

namespace {

using model::cp932::fromUtf8;

std::string lines(std::initializer_list<const char*> each) {
    std::string out;
    for (const char* line : each)
        out += (out.empty() ? "" : "\r\n") + fromUtf8(line);
    return out;
}

model::BukkenRecord sample(const char* code) {
    model::BukkenRecord r = model::SampleRecord();
    r.Code = model::FitCode(code);
    return r;
}

QStringList problemsOf(const std::vector<list::ProblemRow>& rows) {
    QStringList out;
    for (const list::ProblemRow& row : rows)
        out << row.code + u' ' + row.problem;
    return out;
}

// Puts the records in the list's first slots and checks them for a run.
QStringList check(list::MarkedRunKind kind, const std::vector<model::BukkenRecord>& records) {
    auto& st = model::State();
    std::vector<int> marked;
    for (std::size_t i = 0; i < records.size(); ++i) {
        st.PropertyList[i] = records[i];
        marked.push_back(static_cast<int>(i));
    }
    st.RecordCount = static_cast<std::int16_t>(records.size());
    return problemsOf(list::MarkedProblems(kind, marked));
}

using Setup = std::function<void(std::vector<model::BukkenRecord>&, model::Settings&)>;

} // namespace

class PreflightTest : public QObject {
    Q_OBJECT
    std::optional<ScratchApp> m_app;
    std::optional<MessageAnswerer> m_boxes;
    std::optional<ProblemAnswerer> m_problems;

private slots:
    void init() {
        m_app.emplace(ScratchApp::Shipped::Copied);
        m_boxes.emplace(ui::Answer::Yes);
        m_problems.emplace();
    }
    void cleanup() {
        m_problems.reset();
        m_boxes.reset();
        m_app.reset();
    }

    // Records each with one problem (or none), through the check as batch
    // printing makes it: the recording printer's A4 page at 1200 dpi, the
    // fonts of this machine, the shipped backgrounds.
    void batchPrintingFindsOneProblemPerRecord_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("expected");
        auto one = [](model::BukkenRecord r) {
            return Setup([r](auto& records, auto&) { records = {r}; });
        };
        QTest::newRow("none") << one(sample("OK0001")) << QStringList{};

        // Four lines of 13.5 pt pass the remarks box at 1.0; three do not.
        model::BukkenRecord r = sample("RM0004");
        r.Remarks = lines(
            {"日当たり良好、南向き", "駐車場は敷地内に１台", "ペット相談可", "楽器演奏は不可です"});
        QTest::newRow("remarks of four lines")
            << one(r) << QStringList{"RM0004 備考が枠からはみ出します"};
        r.Code = "RM0003";
        r.Remarks = lines({"日当たり良好、南向き", "駐車場は敷地内に１台", "ペット相談可"});
        QTest::newRow("the same shortened by a line") << one(r) << QStringList{};

        // One line of 27 full-width characters (from a file: the form wraps at
        // 10): it runs past the card on the right.
        r = sample("AD0027");
        r.Address = fromUtf8("神奈川県横浜市旭区上白根町一丁目二番地三号サンプル荘前");
        QTest::newRow("address at the card's edge")
            << one(r) << QStringList{"AD0027 所在地がカードからはみ出します"};

        QTest::newRow("only at magnification 1.5") << Setup([](auto& records, auto& s) {
            records = {sample("MG0015")};
            s.PrintScale = 1.5f;
        }) << QStringList{"MG0015 カードが印刷範囲をオーバーします"};

        QTest::newRow("missing background") << Setup([](auto& records, auto& s) {
            records = {sample("BG0002")};
            records[0].Kind = 2;
            s.BackgroundFiles[2] = "BG09.WMF";
        }) << QStringList{"BG0002 背景画像「BG09.WMF」がありません"};

        QTest::newRow("missing face") << Setup([](auto& records, auto& s) {
            records = {sample("FC0001")};
            s.FontNames[4] = fromUtf8("存在しない書体");
        }) << QStringList{"FC0001 フォント「存在しない書体」がインストールされていません"};

        QTest::newRow("duplicate code") << Setup([](auto& records, auto&) {
            records = {sample("DU0001"), sample("OK0002"), sample("DU0001")};
            records[2].RoomNo = "305";
        }) << QStringList{"DU0001 物件コードが重複しています", "DU0001 物件コードが重複しています"};
    }
    void batchPrintingFindsOneProblemPerRecord() {
        QFETCH(Setup, setup);
        QFETCH(QStringList, expected);
        RecordingPrinter printer;
        std::vector<model::BukkenRecord> records;
        setup(records, model::State().settings);
        QCOMPARE(check(list::MarkedRunKind::Print, records), expected);
        // Measuring is not printing.
        QCOMPARE(printer.jobs().size(), std::size_t(0));
    }

    // The sample property of the defaults, every text within its box.
    void sampleOfTheDefaultsIsClean() {
        RecordingPrinter printer;
        QCOMPARE(check(list::MarkedRunKind::Print, {model::State().settings.DefaultRecord}),
                 QStringList{});
    }

    // The other runs care about what names their files, not the card.
    void exportAndPagesLookAtCodesOnly() {
        model::BukkenRecord bad = sample("a/b");
        bad.Remarks = lines({"一", "二", "三", "四", "五"});
        const std::vector<model::BukkenRecord> records{bad, sample("X1"), sample("X1")};
        QCOMPARE(check(list::MarkedRunKind::Export, records),
                 (QStringList{"X1 物件コードが重複しています", "X1 物件コードが重複しています"}));
        QCOMPARE(check(list::MarkedRunKind::Html, records),
                 (QStringList{"a/b 物件コードがファイル名に使えません",
                              "X1 物件コードが重複しています", "X1 物件コードが重複しています"}));
    }

    // On the real printer path (PDF output) the check finds the same, and
    // writes no file and tells nothing.
    void realPrinterMeasuresAlikeAndWritesNothing() {
        QTemporaryDir out;
        model::State().settings.ExportPath = out.path().toStdString() + "/";
        card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        model::BukkenRecord r = sample("RM0004");
        r.Remarks = lines({"一", "二", "三", "四"});
        QCOMPARE(check(list::MarkedRunKind::Print, {r, sample("OK0001")}),
                 QStringList{"RM0004 備考が枠からはみ出します"});
        QVERIFY(QDir(out.path()).isEmpty());
        QCOMPARE(m_boxes->seen.size(), 0);
    }

    // Three marked cards, one with a problem: the window names exactly that
    // one; 戻る prints nothing, 印刷する prints all three. Without a problem
    // nothing more is asked.
    void batchAsksBeforePrintingOnlyWithAProblem_data() {
        QTest::addColumn<bool>("problem");
        QTest::addColumn<bool>("goOn");
        QTest::newRow("戻る") << true << false;
        QTest::newRow("印刷する") << true << true;
        QTest::newRow("no problem") << false << false;
    }
    void batchAsksBeforePrintingOnlyWithAProblem() {
        QFETCH(bool, problem);
        QFETCH(bool, goOn);
        model::BukkenRecord second = sample("B2");
        if (problem)
            second.Remarks = lines({"一", "二", "三", "四"});
        m_app->writeDataFile({sample("A1"), second, sample("C3")});
        list::BukkenList w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QPushButton*>(QString::fromLatin1(list::ids::MarkAll)),
                          Qt::LeftButton);
        RecordingPrinter printer;
        m_problems->goOn = goOn;
        QTest::mouseClick(w.findChild<QPushButton*>(QString::fromLatin1(list::ids::PrintMarked)),
                          Qt::LeftButton);

        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("一括印刷を開始します")});
        const int pages = !problem || goOn ? 3 : 0;
        QCOMPARE(printer.pagesPrinted(), pages);
        QCOMPARE(printer.jobs().size(), std::size_t(pages));
        QVERIFY(w.isEnabled());
        if (!problem) {
            QVERIFY(m_problems->reports.empty());
            return;
        }
        QCOMPARE(m_problems->reports.size(), std::size_t(1));
        const list::ProblemReport& report = m_problems->reports[0];
        QCOMPARE(report.rows,
                 (std::vector<list::ProblemRow>{{"B2", QStringLiteral("サンプルマンション"),
                                                 QStringLiteral("備考が枠からはみ出します")}}));
        QCOMPARE(report.goCaption, QStringLiteral("印刷する"));
    }

    // The window itself: the rows as given, 戻る the default and Escape's.
    void problemWindowGoesBackUnlessToldToGoOn_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("clickGo");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << int(QDialog::Rejected);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << int(QDialog::Rejected);
        QTest::newRow("印刷する") << 0 << true << int(QDialog::Accepted);
    }
    void problemWindowGoesBackUnlessToldToGoOn() {
        QFETCH(int, key);
        QFETCH(bool, clickGo);
        QFETCH(int, result);
        const list::ProblemReport report{
            QStringLiteral("このまま印刷しますか？"),
            QStringLiteral("印刷する"),
            {{"A1", QStringLiteral("ハイツ青葉"), QStringLiteral("備考が枠からはみ出します")},
             {"B2", QStringLiteral("荘"), QStringLiteral("物件コードが重複しています")}}};
        list::ProblemWindow w(report);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("ミモザカード"));
        QCOMPARE(w.findChild<QLabel*>(QString::fromLatin1(list::problem_ids::Heading))->text(),
                 QStringLiteral("対象の物件に次の問題が見つかりました（2件）"));
        QTreeWidget* table = w.table();
        QCOMPARE(table->topLevelItemCount(), 2);
        QCOMPARE(table->headerItem()->text(2), QStringLiteral("問題"));
        QCOMPARE(table->topLevelItem(1)->text(0), QStringLiteral("B2"));
        QCOMPARE(table->topLevelItem(1)->text(2), QStringLiteral("物件コードが重複しています"));
        QCOMPARE(w.goButton()->text(), QStringLiteral("印刷する"));
        QVERIFY(w.backButton()->isDefault());
        QCOMPARE(QApplication::focusWidget(), w.backButton());
        if (clickGo)
            QTest::mouseClick(w.goButton(), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(w.result(), result);
        QVERIFY(!w.isVisible());
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::PreflightTest)
#include "PreflightTest.moc"
