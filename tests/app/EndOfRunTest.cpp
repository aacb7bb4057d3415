// Every way a run ends: a kill after a change loses nothing, a signal or the
// session's end closes the windows and runs the end sequence, a lost display
// still saves, and a save that fails at the end lets the user go back.
#include "AppFolder.h"
#include "app/MainWindowIds.h"
#include "app/Startup.h"
#include "entry/ItemInputIds.h"
#include "list/BukkenListIds.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/SettingsFile.h"
#include "support/MessageAnswerer.h"
#include "support/ReadOnlyFolder.h"
#include "support/WhenShown.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

using namespace mimosa;

namespace {

// Reads the file as it stands on disk at the moment of the call, so a test can call it again to
// see what the program has written in between. Callers judge the result by the fields they
// compare.
model::Settings settingsIn(const QString& dir) {
    model::Settings s;
    model::ParseSettings(test::ReadBytes(dir + QStringLiteral("/MMZ01.INI")).toStdString(), s);
    return s;
}

// The codes of the properties in a folder's data file.
QStringList codesIn(const QString& dir) {
    // The table has its full size before the parse, and just the first n entries are read
    // afterwards. With n zero or negative the loop does not run and the list stays empty.
    std::vector<model::BukkenRecord> table(model::MaxRecords);
    const int n = model::ParsePropertyData(
        test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")).toStdString(), table, nullptr);
    QStringList codes;
    for (int i = 0; i < n; ++i)
        codes << QString::fromStdString(table[std::size_t(i)].Code).trimmed();
    return codes;
}

// Everything but the two data files and the executable: what a run leaves.
QStringList leftBehind(const QString& dir) {
    // Hidden and System bring in dot files and dangling links too, so that a temporary file left
    // by an interrupted save would show up whatever its name.
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const char* own : {"MMZ01.INI", "BUKKEN.DAT", "app_test_driver"})
        names.removeAll(QString::fromLatin1(own));
    // The negative lookahead keeps the names that are not one of the three backgrounds: BG02.WMF
    // is dropped, while BG04.WMF or MMZ01.LCK stays in the result.
    return names.filter(QRegularExpression(QStringLiteral("^(?!BG0[1-3]\\.WMF$)")));
}

// How many times each file was put in place (a rename onto its name).
class Replacements {
public:
    // Watching starts here, so the object has to exist before the program under test is started.
    // Renames made earlier are not counted.
    explicit Replacements(const QString& dir) {
        // Without IN_NONBLOCK the read loop in of() would hang once the queue is empty. IN_CLOEXEC
        // keeps the descriptor out of the driver process started later.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // IN_MOVED_TO reports a file renamed into the folder, under its new name. A file written
        // in place, without a rename, is not counted.
        inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_MOVED_TO);
    }
    ~Replacements() { ::close(m_fd); }
    // Drains the waiting events into m_count and then looks up one name. Counts are totals since
    // construction, and asking for one file also collects the events of the others, so a second
    // call for another name still finds them.
    int of(const char* name) {
        // The bytes are read through inotify_event pointers, so the buffer needs the alignment of
        // that type.
        alignas(inotify_event) char buf[8192];
        // One read can return several events. The loop ends when read gives -1 because nothing is
        // waiting.
        for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;)
            for (ssize_t i = 0; i < n;) {
                auto* e = reinterpret_cast<inotify_event*>(buf + i);
                if (e->len)
                    ++m_count[QString::fromUtf8(e->name)];
                // Events have different lengths: a header, then len bytes of name with its
                // padding. For BUKKEN.DAT that is a 16-byte header and a name padded to 16, so the
                // next event starts 32 bytes on.
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        return m_count.value(QString::fromLatin1(name));
    }

private:
    int m_fd = -1;
    QMap<QString, int> m_count;
};

} // namespace

// Runs the program in two ways, each time in a newly prepared folder. Where a signal or a lost
// display must hit a real process, a copy of the driver runs as a child: the test waits for its
// READY line, disturbs it, waits for the end and reads the files. Where the test needs the windows
// or the state in memory, RunApplication() runs in this process, and callbacks set up beforehand
// act once a window is shown.
class EndOfRunTest : public QObject {
    Q_OBJECT

    test::PreparedFolders m_folders{QStringLiteral("app-end")};

    QString preparedFolder() { return m_folders.next(); }
    // The copy lies in the prepared folder itself, beside the data files, which is why
    // leftBehind() leaves out the driver's name.
    QString driverIn(const QString& dir) {
        return test::CopyExecutable(QStringLiteral(MIMOSA_DRIVER), dir);
    }

private slots:
    // Runs after each test and each data row, also after a failed one. A responder set by a test
    // refers to that test's local variables, so it must not outlive it.
    void cleanup() { ui::SetMessageResponder({}); }

    void aPropertyAddedThroughTheFormSurvivesAKill() {
        const QString dir = preparedFolder();
        test::ProgramRun run(driverIn(dir));
        run.start({QStringLiteral("add"), QStringLiteral("z77")});
        QVERIFY2(run.waitForOutput("READY"), run.output().constData());
        // SIGKILL cannot be caught, so no end code runs. Whatever the next start finds was on disk
        // before this line.
        run.signal(SIGKILL);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.process().exitStatus(), QProcess::CrashExit);

        // The next start finds it, and the kill left nothing to clean but
        // its lock file.
        QStringList codes;
        std::string name;
        test::MessageAnswerer log;
        // RunApplication() does not return until the window is closed, so the callback has to be
        // in place first. WhenShown() hands back the timer it works with; the variable keeps that
        // timer alive during the run.
        auto watch = test::WhenShown(QString::fromLatin1(app::ids::Window), [&](QWidget* w) {
            const model::AppState& st = model::State();
            for (int i = 0; i < st.RecordCount; ++i) {
                codes << QString::fromStdString(st.PropertyList[std::size_t(i)].Code).trimmed();
                if (codes.back() == QLatin1String("Z77"))
                    name = st.PropertyList[std::size_t(i)].BuildingName;
            }
            w->close();
        });
        QCOMPARE(app::RunApplication(dir), 0);
        QVERIFY2(log.seen.isEmpty(), qPrintable(log.texts().join('|')));
        // The three prepared properties keep their order and the added one comes last. The form
        // was given z77 and the stored code is Z77.
        QCOMPARE(codes, (QStringList{"A00003", "A00001", "B00002", "Z77"}));
        QCOMPARE(name, model::cp932::fromUtf8("追加した物件"));
        QCOMPARE(leftBehind(dir), QStringList());
    }

    void aSettingsChangeIsWrittenAndSigtermEndsNormally() {
        const QString dir = preparedFolder();
        // ＯＫ wants a folder that exists and a background for every kind.
        model::Settings s = settingsIn(dir);
        s.ExportPath = model::cp932::fromUtf8(test::NativePath(dir) + "/");
        QVERIFY(test::WriteBytes(dir + QStringLiteral("/MMZ01.INI"),
                                 QByteArray::fromStdString(model::SerializeSettings(s))));
        for (const char* name : {"BG01.WMF", "BG02.WMF", "BG03.WMF"})
            QVERIFY(QFile::copy(QStringLiteral(MIMOSA_APP_DIR "/") + QLatin1String(name),
                                dir + QLatin1Char('/') + QLatin1String(name)));
        test::ProgramRun run(driverIn(dir));
        run.start({QStringLiteral("settings"), QStringLiteral("ミモザ不動産　本店")});
        QVERIFY2(run.waitForOutput("READY"), run.output().constData());
        // Saved with ＯＫ, before the main window took input again.
        QCOMPARE(settingsIn(dir).CompanyName, model::cp932::fromUtf8("ミモザ不動産　本店"));
        // The new name is already on disk here. The checks after the end show that the end
        // sequence does not put an older value back.
        run.signal(SIGTERM);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 0);
        QCOMPARE(settingsIn(dir).CompanyName, model::cp932::fromUtf8("ミモザ不動産　本店"));
        QCOMPARE(test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")), m_folders.files().data);
        QCOMPARE(leftBehind(dir), QStringList());
    }

    // An empty window name starts the driver with "hold", so just the main window is open. Another
    // name is passed to "open", which brings up that window before READY.
    void aSignalClosesEveryWindowAndRunsTheEndSequence_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("window");
        QTest::newRow("SIGTERM, main window") << int(SIGTERM) << "";
        QTest::newRow("SIGINT, main window") << int(SIGINT) << "";
        QTest::newRow("SIGHUP, main window") << int(SIGHUP) << "";
        QTest::newRow("SIGTERM, list window") << int(SIGTERM) << "list";
        QTest::newRow("SIGTERM, entry form half typed") << int(SIGTERM) << "entry";
        QTest::newRow("SIGHUP, settings dialog half typed") << int(SIGHUP) << "settings";
        QTest::newRow("SIGTERM, question of 削除") << int(SIGTERM) << "question";
    }
    void aSignalClosesEveryWindowAndRunsTheEndSequence() {
        QFETCH(int, signal);
        QFETCH(QString, window);
        const QString dir = preparedFolder();
        Replacements replaced(dir);
        test::ProgramRun run(driverIn(dir));
        run.start(window.isEmpty() ? QStringList{QStringLiteral("hold")}
                                   : QStringList{QStringLiteral("open"), window});
        QVERIFY2(run.waitForOutput("READY"), run.output().constData());
        // Nothing has been saved yet at this point. That makes the changed company name and margin
        // found later the work of the end sequence, and the counts of 1 below belong to it as
        // well.
        QCOMPARE(replaced.of("MMZ01.INI"), 0);
        run.signal(signal);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 0);
        // The end sequence ran once: it wrote the change that only memory
        // held, and each file once.
        const model::Settings s = settingsIn(dir);
        QCOMPARE(s.CompanyName, model::cp932::fromUtf8("変更された会社"));
        QCOMPARE(s.TopMargin, std::int16_t(42));
        QCOMPARE(replaced.of("MMZ01.INI"), 1);
        QCOMPARE(replaced.of("BUKKEN.DAT"), 1);
        // Each window closed as its close box would: nothing half typed is
        // stored, the question's answer is No.
        QCOMPARE(test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")), m_folders.files().data);
        // The driver prints a line beginning with BOX for a message box, so its absence means the
        // run ended without telling or asking the user anything.
        QVERIFY(!run.output().contains("BOX"));
        QCOMPARE(leftBehind(dir), QStringList());
    }

    void aSignalDuringARunStopsItAndEndsNormally() {
        // HTML作成 of 3000 properties: long enough to be under way when the
        // signal comes.
        const QString dir = preparedFolder();
        const QString pages = dir + QStringLiteral("/pages");
        QVERIFY(QDir().mkpath(pages));
        model::Settings s = settingsIn(dir);
        s.ExportPath = model::cp932::fromUtf8(test::NativePath(pages) + "/");
        s.ContactMailAddress = "info@mimosa.example.jp";
        QVERIFY(test::WriteBytes(dir + QStringLiteral("/MMZ01.INI"),
                                 QByteArray::fromStdString(model::SerializeSettings(s))));
        std::vector<model::BukkenRecord> many(model::MaxRecords);
        // Fills the whole table with different codes, H10000, H10001 and so on, so that no two
        // properties share one.
        for (int i = 0; i < model::MaxRecords; ++i)
            many[std::size_t(i)] =
                test::Property(("H" + std::to_string(10000 + i)).c_str(), "ハイツ", "101");
        QVERIFY(test::WriteBytes(
            dir + QStringLiteral("/BUKKEN.DAT"),
            QByteArray::fromStdString(model::SerializePropertyData(many, model::MaxRecords))));

        test::ProgramRun run(driverIn(dir));
        run.start({QStringLiteral("open"), QStringLiteral("html")});
        QVERIFY2(run.waitForOutput("READY"), run.output().constData());
        run.signal(SIGTERM);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 0);
        // Stopped as by 中止, its closing message closed like any other.
        QVERIFY2(run.output().contains("HTML作成を中止しました"), run.output().constData());
        const QStringList written = QDir(pages).entryList(QDir::Files);
        // Fewer files than properties means the run really was cut short. If it had finished
        // before the signal, this check would fail.
        QVERIFY(written.size() < model::MaxRecords);
        // Filtering by the .htm ending must change nothing, so a half-written page under a
        // temporary name would be noticed.
        QVERIFY(written.filter(QRegularExpression(QStringLiteral("\\.htm$"))) == written);
        QCOMPARE(settingsIn(dir).CompanyName, model::cp932::fromUtf8("変更された会社"));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));
    }

    void theSessionsQuitClosesEveryWindowAndRunsTheEndSequence() {
        const QString dir = preparedFolder();
        test::MessageAnswerer log;
        // Starts at 0 so that the -1 expected at the end can come only from the callback having
        // run to its last line.
        int currentIndex = 0;
        auto watch = test::WhenShown(QString::fromLatin1(app::ids::Window), [&](QWidget* main) {
            model::State().settings.LeftMargin = 9; // only in memory
            // Queued before the click below that opens the list, so that it runs from the event
            // loop once the list window is up. In the same way the watch for the entry form is set
            // before Add is clicked. That click returns after the form has ended, and CurrentIndex
            // then tells how it ended.
            QTimer::singleShot(0, [&] {
                auto form = test::WhenShown(QString::fromLatin1(entry::ids::Window), [](QWidget*) {
                    // What the session manager's die message becomes.
                    QEvent quit(QEvent::Quit);
                    QCoreApplication::sendEvent(qApp, &quit);
                });
                QWidget* list = test::VisibleWindow(QString::fromLatin1(list::ids::Window));
                QVERIFY(list);
                list->findChild<QPushButton*>(QString::fromLatin1(list::ids::Add))->click();
                currentIndex = model::State().CurrentIndex;
            });
            main->findChild<QPushButton*>(QString::fromLatin1(app::ids::ItemInput))->click();
        });
        QCOMPARE(app::RunApplication(dir), 0);
        QVERIFY2(log.seen.isEmpty(), qPrintable(log.texts().join('|')));
        QCOMPARE(currentIndex, -1); // the form ended as ｷｬﾝｾﾙ
        QCOMPARE(settingsIn(dir).LeftMargin, std::int16_t(9));
        QCOMPARE(codesIn(dir), (QStringList{"A00003", "A00001", "B00002"}));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));
    }

    void aLostDisplayStillSaves() {
        // Under a display of its own (MIMOSA_TEST_DISPLAY picks the number).
        const QString display = QStringLiteral(":") +
                                qEnvironmentVariable("MIMOSA_TEST_DISPLAY", QStringLiteral("187"));
        // An X server listens on a socket named after its display number: for ":187" the colon is
        // dropped and the path ends in X187.
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
        if (QFileInfo::exists(socket))
            QSKIP("display in use");
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1024x768x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb.waitForStarted())
            QSKIP("no Xvfb");
        // Waits for whichever comes first, the socket or the end of Xvfb. Without the second
        // condition a server that refuses to start would use up the full ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket) || xvfb.state() != QProcess::Running,
                                 10000);
        if (xvfb.state() != QProcess::Running)
            QSKIP("display in use");

        const QString dir = preparedFolder();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The platform is forced to xcb because the surrounding environment may select one that
        // has no X connection to lose.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        test::ProgramRun run(driverIn(dir), env);
        run.start({QStringLiteral("hold")});
        // The result is kept and checked after Xvfb has been stopped, so a failure here does not
        // leave the function with the server still running.
        const bool ready = run.waitForOutput("READY");
        xvfb.terminate();
        xvfb.waitForFinished();
        QVERIFY2(ready, run.output() + run.errors());
        QVERIFY(run.waitForEnd());
        // Qt's xcb plugin ends the process with exit(1); the files are saved
        // on the way out.
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 1);
        QVERIFY2(run.errors().contains("X11 connection broke"), run.errors().constData());
        QCOMPARE(settingsIn(dir).CompanyName, model::cp932::fromUtf8("変更された会社"));
        QCOMPARE(test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")), m_folders.files().data);
        // This way out saves the files but leaves the lock file behind, unlike the normal ends
        // above. The second start below must get past it without a message.
        QCOMPARE(leftBehind(dir), QStringList{QStringLiteral("MMZ01.LCK")});

        // The lock the process held went with it.
        test::MessageAnswerer log;
        auto watch =
            test::WhenShown(QString::fromLatin1(app::ids::Window), [](QWidget* w) { w->close(); });
        QCOMPARE(app::RunApplication(dir), 0);
        QVERIFY(log.seen.isEmpty());
    }

    void aSaveThatFailsAtTheEndAsksWhetherToGoBack_data() {
        QTest::addColumn<bool>("goBack");
        QTest::newRow("戻る, mend the folder, end again") << true;
        QTest::newRow("終了 without saving") << false;
    }
    void aSaveThatFailsAtTheEndAsksWhetherToGoBack() {
        QFETCH(bool, goBack);
        const QString dir = preparedFolder();
        QList<ui::MessageRecord> boxes;
        // Answers message boxes without showing them. The question under test gets the answer of
        // the data row; another box would get its default button and still be recorded, which the
        // count of boxes would reveal.
        ui::SetMessageResponder([&](const ui::MessageRecord& r) {
            boxes << r;
            if (r.buttons != ui::Buttons::BackOrEnd)
                return r.defaultButton;
            return goBack ? ui::Answer::Back : ui::Answer::End;
        });
        // The folder stops taking files while the program runs, after a
        // change that only memory holds.
        std::unique_ptr<test::ReadOnlyFolder> readOnly;
        bool refuses = false;
        int shown = 0;
        std::unique_ptr<QTimer> again;
        auto first = test::WhenShown(QString::fromLatin1(app::ids::Window), [&](QWidget* w) {
            ++shown;
            model::State().settings.CompanyName = model::cp932::fromUtf8("戻って直す会社");
            readOnly = std::make_unique<test::ReadOnlyFolder>(test::NativePath(dir));
            // Noted now because readOnly may be reset before the run is over. The skip has to wait
            // until then too, since QSKIP in a callback would leave just the callback.
            refuses = readOnly->active();
            // Set before the window closes, to catch it when it comes back after 戻る. The folder is
            // made writable before the second close, so that save succeeds and no second question
            // appears. With 終了 this callback does not run and shown stays 1.
            again = test::WhenShown(QString::fromLatin1(app::ids::Window), [&](QWidget* back) {
                ++shown;
                readOnly.reset(); // mended
                back->close();
            });
            w->close();
        });
        QCOMPARE(app::RunApplication(dir), 0);
        // After 終了 the folder is still read-only here, so the protection is lifted before the
        // checks. After 戻る this does nothing.
        readOnly.reset();
        if (!refuses)
            QSKIP("this file system cannot refuse writes");

        // One question, with the file and the reason. The list file could
        // not be written either, but it holds what memory holds.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].buttons, ui::Buttons::BackOrEnd);
        QCOMPARE(boxes[0].defaultButton, ui::Answer::Back);
        QCOMPARE(boxes[0].icon, ui::Icon::Exclamation);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("設定を保存できませんでした\r\n") + dir +
                                          QStringLiteral("/MMZ01.INI\r\n理由: ")),
                 qPrintable(boxes[0].text));
        QVERIFY(!boxes[0].text.contains(QStringLiteral("物件データ")));
        QCOMPARE(shown, goBack ? 2 : 1);
        QCOMPARE(settingsIn(dir).CompanyName, goBack
                                                  ? model::cp932::fromUtf8("戻って直す会社")
                                                  : model::cp932::fromUtf8("ミモザ不動産　駅前店"));
        QCOMPARE(test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")), m_folders.files().data);
    }

    void aNormalEndWritesEachFileOnce() {
        const QString dir = preparedFolder();
        Replacements replaced(dir);
        test::ProgramRun run(driverIn(dir));
        run.start({QStringLiteral("record")});
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.process().exitCode(), 0);
        // The exact text matters: the main window was reported once and no BOX line came before or
        // after it.
        QCOMPARE(run.output(), QByteArray("MAIN\n"));
        // The end sequence, and not a second time on the way out.
        QCOMPARE(replaced.of("BUKKEN.DAT"), 1);
        QCOMPARE(replaced.of("MMZ01.INI"), 1);
        QCOMPARE(leftBehind(dir), QStringList());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the output of moc has to be included
// after it.
QTEST_MAIN(EndOfRunTest)
#include "EndOfRunTest.moc"
