// 中止 during a run of the list window: the cards done so far are whole, the
// rest never start, and nothing else of the window can be used meanwhile.
#include "ListTestSupport.h"

#include "card/PrintDeviceFactory.h"
#include "card/Printer.h"
#include "list/BukkenList.h"
#include "list/BukkenListIds.h"
#include "list/ListModel.h"
#include "model/AppState.h"
#include "support/MessageAnswerer.h"
#include "support/PdfPages.h"
#include "support/ProblemAnswerer.h"
#include "support/RecordingPrinter.h"
#include "support/ScratchApp.h"
#include "support/WhenShown.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace mimosa::test {

namespace {

std::vector<model::BukkenRecord> properties(int n) {
    std::vector<model::BukkenRecord> out;
    for (int i = 0; i < n; ++i) {
        model::BukkenRecord r = model::SampleRecord();
        char code[16];
        std::snprintf(code, sizeof code, "S%05d", i);
        r.Code = code;
        out.push_back(r);
    }
    return out;
}

// As the window system delivers them: queued, seen once the run lets input
// through.
void postClick(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            w, new QMouseEvent(type, at, global, Qt::LeftButton,
                               type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                               Qt::NoModifier));
}

void postKey(QWidget* w, Qt::Key key) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

} // namespace

class StopRunTest : public QObject {
    Q_OBJECT
    std::optional<ScratchApp> m_app;
    std::optional<MessageAnswerer> m_boxes;
    std::optional<ProblemAnswerer> m_problems;
    std::unique_ptr<list::BukkenList> m_window;

    list::BukkenList& open(int properties) {
        m_app->writeDataFile(mimosa::test::properties(properties));
        m_window = std::make_unique<list::BukkenList>();
        m_window->show();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(m_window.get());
        click(list::ids::MarkAll); // 全選択
        return *m_window;
    }
    QPushButton* button(const char* name) const {
        return m_window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QPushButton* stopButton() const { return button(list::ids::StopRun); }

    // Every card's job on a recording device; act runs as card n is asked
    // for (1 for the first).
    std::deque<RecordedJob> m_jobs;
    RecordedJob m_measuring;
    void recordCards(std::function<void(int)> act, RecordingOptions options = {}) {
        m_jobs.clear();
        card::SetPrintDeviceFactory([this, act, options](const card::PrintJobInfo& info) {
            if (info.measureOnly)
                return std::make_unique<RecordingDevice>(m_measuring, RecordingOptions{});
            m_jobs.emplace_back().code = info.code;
            act(static_cast<int>(m_jobs.size()));
            return std::make_unique<RecordingDevice>(m_jobs.back(), options);
        });
    }

    void expectWholeJobs(int n) {
        QCOMPARE(m_jobs.size(), std::size_t(n));
        for (const RecordedJob& job : m_jobs) {
            QVERIFY(job.started && job.ended);
            QVERIFY(job.findText(QStringLiteral("サンプルマンション")));
        }
    }

private slots:
    void init() {
        m_app.emplace(ScratchApp::Shipped::Copied);
        m_boxes.emplace(ui::Answer::Yes);
        m_problems.emplace();
    }
    void cleanup() {
        card::SetPrintDeviceFactory({});
        m_window.reset();
        m_problems.reset();
        m_boxes.reset();
        m_app.reset();
    }

    // The press comes in while the second card prints; the third never starts.
    void stopButtonEndsTheBatchAfterTheCardInHand_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("中止") << false;
        QTest::newRow("Escape") << true;
    }
    void stopButtonEndsTheBatchAfterTheCardInHand() {
        QFETCH(bool, escape);
        list::BukkenList& w = open(5);
        recordCards([&](int n) {
            if (n != 2)
                return;
            QVERIFY(stopButton()->isVisible() && stopButton()->isEnabled());
            if (escape)
                postKey(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                        Qt::Key_Escape);
            else
                postClick(stopButton());
        });
        click(list::ids::PrintMarked); // 一括印刷

        expectWholeJobs(2);
        QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("一括印刷を開始します"),
                                                QStringLiteral("一括印刷を中止しました\r\n"
                                                               "5件のうち2件を印刷しました")}));
        // The window as it was: usable, its marks kept, the options that were
        // disabled still so, and the window still open.
        QVERIFY(w.isVisible());
        QVERIFY(w.findChild<QLabel*>(QString::fromLatin1(list::ids::Progress))->isHidden());
        QVERIFY(button(list::ids::PrintMarked)->isEnabled());
        QVERIFY(
            !w.findChild<QRadioButton*>(QString::fromLatin1(list::ids::Options[0]))->isEnabled());
        QVERIFY(
            w.findChild<QRadioButton*>(QString::fromLatin1(list::ids::Options[1]))->isEnabled());
        QCOMPARE(w.markedCount(), 5);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Jobs the spooler refused and the stop are one message, a warning.
    void stopAfterRefusedJobsIsOneMessage() {
        open(5);
        RecordingOptions refused;
        refused.failEnd = true;
        recordCards(
            [&](int n) {
                if (n == 2)
                    postClick(stopButton());
            },
            refused);
        click(list::ids::PrintMarked);

        QCOMPARE(m_jobs.size(), std::size_t(2));
        QCOMPARE(m_boxes->seen.size(), 2);
        const ui::MessageRecord& closing = m_boxes->seen.last();
        QVERIFY2(closing.text.startsWith(QStringLiteral("一括印刷を中止しました\r\n"
                                                        "5件のうち2件を印刷しました\r\r\n"
                                                        "印刷に失敗しました")),
                 qPrintable(closing.text));
        QVERIFY2(closing.text.endsWith(QStringLiteral("（2枚）")), qPrintable(closing.text));
        QCOMPARE(closing.icon, ui::Icon::Exclamation);
    }

    // Meanwhile the rest of the window takes no input: a click on 全解除, F1
    // (which would open the help) and Enter are dropped.
    void otherInputWaitsOutTheRun() {
        list::BukkenList& w = open(3);
        bool helpShown = false;
        auto help = WhenShown(QStringLiteral("HelpWindow"), [&](QWidget* h) {
            helpShown = true;
            h->close();
        });
        recordCards([&](int n) {
            if (n != 1)
                return;
            postClick(button(list::ids::ClearMarks)); // 全解除
            postKey(&w, Qt::Key_F1);
            postKey(&w, Qt::Key_Return);
        });
        click(list::ids::PrintMarked);
        expectWholeJobs(3);
        QCOMPARE(w.markedCount(), 3);
        QVERIFY(!helpShown);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("一括印刷を開始します")});
        // Afterwards the window takes input again.
        click(list::ids::ClearMarks);
        QCOMPARE(w.markedCount(), 0);
    }

    // A batch of 3000 stopped after a few seconds: every card sent is whole,
    // and the message counts exactly those.
    void longBatchStoppedAfterAFewSeconds() {
        list::BukkenList& w = open(3000);
        QElapsedTimer clock;
        recordCards([&](int n) {
            if (n == 1)
                clock.start();
            else if (clock.elapsed() > 2000 && n < 3000)
                postClick(stopButton());
        });
        click(list::ids::PrintMarked);
        const int printed = static_cast<int>(m_jobs.size());
        QVERIFY2(printed > 1 && printed < 3000, qPrintable(QString::number(printed)));
        expectWholeJobs(printed);
        QCOMPARE(m_boxes->texts().last(),
                 QStringLiteral("一括印刷を中止しました\r\n3000件のうち%1件を印刷しました")
                     .arg(printed));
        QVERIFY(w.isEnabled());
    }

    // Without a printer the batch is one PDF document: stopped part way (a
    // few hundred cards in, which takes a few seconds on a slow machine) it
    // is complete and valid with the cards done so far, nothing half-written
    // is left, and one message tells both the stop and the document (run by list_stop_pdf_test,
    // which hides the printers).
    void pdfBatchStoppedPartWayIsAWholeDocument() {
        if (card::PrinterAvailable())
            QSKIP("needs a machine without printers (list_stop_pdf_test hides them)");
        QTemporaryDir out;
        model::State().settings.ExportPath = out.path().toStdString() + "/";
        list::BukkenList& w = open(3000);
        auto* panel = w.findChild<QLabel*>(QString::fromLatin1(list::ids::Progress));
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (panel->isVisible() &&
                panel->text().section(u'/', 0, 0).section(u'》', 1).toInt() >= 300) {
                watch.stop();
                postClick(stopButton());
            }
        });
        watch.start();
        click(list::ids::PrintMarked);

        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files[0].endsWith(QStringLiteral("_cards.pdf")), qPrintable(files[0]));
        const QString pdf = out.filePath(files[0]);
        const int pages = PdfPages(pdf);
        QVERIFY2(pages > 0 && pages < 3000, qPrintable(QString::number(pages)));
        // One closing message: the stop, then where the cards went.
        QCOMPARE(m_boxes->texts(),
                 (QStringList{
                     QStringLiteral("一括印刷を開始します"),
                     QStringLiteral("一括印刷を中止しました\r\n3000件のうち%1件を印刷しました"
                                    "\r\r\n"
                                    "プリンタがないため、%1枚のカードをPDFファイルに保存しました"
                                    "\r\n")
                             .arg(pages) +
                         pdf}));
        // The last card is whole: its page carries its code.
        QVERIFY(PdfPageText(pdf, pages)
                    .contains(QStringLiteral("S%1").arg(pages - 1, 5, 10, QLatin1Char('0'))));
        QVERIFY(w.isEnabled());
    }

    // 外部出力 and HTML作成 stop the same way; what they wrote is whole.
    void exportAndPagesStopToo() {
        QTemporaryDir out;
        model::State().settings.ExportPath = out.path().toStdString() + "/";
        model::State().settings.ContactMailAddress = "info@lupino.example.jp";
        list::BukkenList& w = open(50);
        // Escape is waiting before the run begins: the run stops before its
        // first record.
        postKey(&w, Qt::Key_Escape);
        click(list::ids::Export); // 外部出力
        QVERIFY(m_boxes->texts().last().startsWith(
            QStringLiteral("外部出力を中止しました\r\n50件のうち0件を出力しました")));
        QVERIFY(QDir(out.path()).isEmpty());

        postKey(&w, Qt::Key_Escape);
        click(list::ids::Html); // HTML作成
        QCOMPARE(
            m_boxes->texts().last(),
            QStringLiteral("HTML作成を中止しました\r\n50件のうち0件のＨＴＭＬ文を作成しました"));
        QVERIFY(QDir(out.path()).isEmpty());
        QVERIFY(button(list::ids::Html)->isEnabled());
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::StopRunTest)
#include "StopRunTest.moc"
