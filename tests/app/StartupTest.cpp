// The start and end of a run: single instance, first start, the order of
// the two files at the end, and what a killed run leaves behind.
#include "app/Startup.h"
#include "AppFolder.h"
#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "list/BukkenListIds.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/Cp932Qt.h"
#include "model/Hooks.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"
#include "support/MessageAnswerer.h"
#include "support/WhenShown.h"
#include "ui/Services.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace mimosa::test {

namespace {

// The names of files finished in a folder (written and closed, or renamed
// into place), in the order it happened.
class FileEvents {
public:
    // inotify reports only what happens after the watch is added, so the object has to exist
    // before the run it observes. IN_CLOSE_WRITE catches files written in place, IN_MOVED_TO those
    // written under another name and then renamed. The descriptor is non-blocking so that names()
    // can stop at an empty queue.
    explicit FileEvents(const QString& dir) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileEvents() { ::close(m_fd); }
    // Empties the queue, so each call returns only what happened since the call before. That lets
    // a test separate the time the window was open from the end of the run.
    QStringList names() {
        QStringList out;
        // Aligned because the bytes are read as inotify_event structures below.
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            // An empty queue makes the non-blocking read return -1, which is the usual way out of
            // the loop.
            if (n <= 0)
                break;
            // One read can return several events of different lengths. Each is a header of 16
            // bytes plus len bytes of zero-padded name: "BUKKEN.DAT" takes 16 with its padding, so
            // the next event begins 32 bytes on. Stepping by the header alone would read names as
            // events.
            for (ssize_t i = 0; i < n;) {
                auto* e = reinterpret_cast<inotify_event*>(buf + i);
                // Events without a name have len 0, and their name field must not be read.
                if (e->len)
                    out << QString::fromUtf8(e->name);
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return out;
    }

private:
    int m_fd = -1;
};

} // namespace

// Most tests run the program inside the test process through RunApplication, with a watch that
// acts on the main window and ends it. Those that need a second process or a killed one copy an
// executable into the prepared folder and start it with QProcess. The files left behind are then
// compared with the prepared ones.
class StartupTest : public QObject {
    Q_OBJECT

    PreparedFolders m_folders{QStringLiteral("app-startup")};
    // Registered once for the whole class, so it has to live as long as the test object.
    ui::SoundRecorder m_sound;

    // A folder with a complete settings file and three properties.
    QString preparedFolder(const QString& name) { return m_folders.named(name); }

private slots:
    void initTestCase() { ui::SetSoundRecorder(&m_sound); }
    // The recorder is emptied in place; its address stays the same, so the pointer registered in
    // initTestCase remains valid.
    void cleanup() {
        m_sound = {};
        ui::SetMessageResponder({});
    }

    void appPathHasOneTrailingSlash_data() {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("appPath");
        QTest::newRow("bare") << "/opt/mimosa"
                              << "/opt/mimosa/";
        QTest::newRow("trailing") << "/opt/mimosa/"
                                  << "/opt/mimosa/";
        QTest::newRow("doubled") << "/opt/mimosa//"
                                 << "/opt/mimosa/";
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("japanese") << "/home/店舗/カード"
                                  << "/home/店舗/カード/";
    }
    // Trailing slashes are reduced to one and a missing one is added, while the root stays "/" and
    // does not become "//". AppPath is compared as UTF-8, unlike the export folder in the
    // settings, which is CP932.
    void appPathHasOneTrailingSlash() {
        QFETCH(QString, dir);
        QFETCH(QString, appPath);
        app::InitEnvironment(dir);
        QCOMPARE(QString::fromStdString(model::State().AppPath), appPath);
    }

    // The second folder has Japanese letters and a space in its name, which the export path
    // written to the settings has to carry through CP932.
    void firstStartInitialisesOnceAndWritesCompleteSettings_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain folder") << "first";
        QTest::newRow("japanese folder") << "ミモザ店 データ";
    }
    // Starts in an empty folder, ends by the button and checks the files. A second start in the
    // same folder then shows that what the first one wrote is accepted as complete.
    void firstStartInitialisesOnceAndWritesCompleteSettings() {
        QFETCH(QString, folder);
        const QString dir = m_folders.filePath(folder);
        QDir().mkpath(dir);
        MessageAnswerer log;
        auto watch = test::WhenShown(app::ids::Window, [](QWidget* w) {
            w->findChild<QPushButton*>(app::ids::Quit)->click();
        });
        QCOMPARE(app::RunApplication(dir), 0);

        QCOMPARE(log.texts(), QStringList{QStringLiteral("データを初期化します")});
        QCOMPARE(log.seen[0].icon, ui::Icon::None);
        // SoundOn is still 0 when the defaults start: nothing is heard.
        QVERIFY(m_sound.played.isEmpty());
        QCOMPARE(m_sound.beeps, 0);

        // The values are taken from the file on disk, not from the state in memory, so the test
        // covers what was really saved.
        const QByteArray written = ReadBytes(dir + QStringLiteral("/MMZ01.INI"));
        model::Settings read;
        QVERIFY(model::ParseSettings(written.toStdString(), read));
        QCOMPARE(read.SoundOn, std::int16_t(1));
        QCOMPARE(read.PrintScale, 1.0f);
        // The export folder is a text of the settings file: CP932.
        QCOMPARE(read.ExportPath, model::cp932::fromQString(dir + "/"));
        QCOMPARE(read.FontNames[0], model::cp932::fromUtf8("IPAゴシック"));
        QCOMPARE(read.FontNames[2], model::cp932::fromUtf8("IPA明朝"));
        QVERIFY(read.DefaultRecord == model::SampleRecord());
        // The raw bytes are checked as well as the parsed values: the numbers stand between blanks
        // and the lines end in CR LF.
        QVERIFY(written.startsWith(" 1 \r\n 0 \r\n\""));
        // The data file is written even though no property was entered, and the lock file is gone
        // after an ordinary end.
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/BUKKEN.DAT")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));

        // The next start finds a complete file and says nothing.
        MessageAnswerer again;
        auto watchAgain = test::WhenShown(app::ids::Window, [](QWidget* w) { w->close(); });
        QCOMPARE(app::RunApplication(dir), 0);
        QVERIFY(again.seen.isEmpty());
        // Loading and saving again has to give the same bytes, or the file would change with every
        // run.
        QCOMPARE(ReadBytes(dir + QStringLiteral("/MMZ01.INI")), written);
    }

    void endWritesDataFileThenSettingsFile_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("終了") << true;
        QTest::newRow("close box") << false;
    }
    void endWritesDataFileThenSettingsFile() {
        QFETCH(bool, byButton);
        // The flag becomes 1 or 0 in the name, so the two rows use separate folders.
        const QString dir = preparedFolder(QStringLiteral("end-%1").arg(byButton));
        MessageAnswerer log;
        int countWhileShown = -1;
        bool listHiddenButLoaded = false;
        QStringList eventsWhileShown;
        // Created after the folder was filled, so that the writing of the prepared files is not
        // among the events.
        FileEvents events(dir);
        auto watch = test::WhenShown(app::ids::Window, [&](QWidget* w) {
            countWhileShown = model::State().RecordCount;
            // The flag stays false when no list window is found, so true means that it exists and
            // is hidden.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QLatin1String(list::ids::Window))
                    listHiddenButLoaded = !t->isVisible();
            // Takes the events up to this moment out of the queue; the second call, after the run,
            // then holds only those of the end.
            eventsWhileShown = events.names();
            if (byButton)
                w->findChild<QPushButton*>(app::ids::Quit)->click();
            else
                w->close();
        });
        QCOMPARE(app::RunApplication(dir), 0);

        QVERIFY(log.seen.isEmpty());
        // The list was read before the main window showed, by the hidden list window.
        QCOMPARE(countWhileShown, 3);
        QVERIFY(listHiddenButLoaded);
        // Nothing is written while the program runs.
        QVERIFY2(!eventsWhileShown.contains(QStringLiteral("BUKKEN.DAT")) &&
                     !eventsWhileShown.contains(QStringLiteral("MMZ01.INI")),
                 qPrintable(eventsWhileShown.join(',')));
        const QStringList names = events.names();
        const qsizetype data = names.indexOf(QStringLiteral("BUKKEN.DAT"));
        const qsizetype settings = names.indexOf(QStringLiteral("MMZ01.INI"));
        // indexOf gives -1 for a missing name, and -1 would pass the order check below if only the
        // settings file had been written. Both names therefore have to be present first.
        QVERIFY2(data >= 0 && settings >= 0, qPrintable(names.join(',')));
        QVERIFY2(data < settings, qPrintable(names.join(',')));
        // What was read is what is written back.
        QCOMPARE(ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")), m_folders.files().data);
        QCOMPARE(ReadBytes(dir + QStringLiteral("/MMZ01.INI")), m_folders.files().settings);
    }

    // Changes the state while the main window is open, ends the program and reads the values back
    // in a second run, so they have to have passed through both files.
    void changesSurviveANormalEnd() {
        const QString dir = preparedFolder(QStringLiteral("survive"));
        MessageAnswerer log;
        auto watch = test::WhenShown(app::ids::Window, [](QWidget* w) {
            // What ＯＫ in the settings dialog and 登録 in the entry form leave behind.
            model::State().settings.CompanyName = model::cp932::fromUtf8("ＬＵＰＩＮＯ不動産 本店");
            model::State().settings.LeftMargin = 7;
            model::State().PropertyList[1].Rent = 123456;
            w->close();
        });
        QCOMPARE(app::RunApplication(dir), 0);

        std::string company;
        std::int16_t margin = -1;
        std::int32_t rent = -1;
        // The record is looked up by its code rather than at index 1, so the check does not depend
        // on the order of the list. The starting values of -1 differ from those expected, so a
        // callback that never ran is noticed.
        auto watchAgain = test::WhenShown(app::ids::Window, [&](QWidget* w) {
            company = model::State().settings.CompanyName;
            margin = model::State().settings.LeftMargin;
            for (int i = 0; i < model::State().RecordCount; ++i)
                if (model::State().PropertyList[std::size_t(i)].Code == "A00001")
                    rent = model::State().PropertyList[std::size_t(i)].Rent;
            w->close();
        });
        QCOMPARE(app::RunApplication(dir), 0);
        QVERIFY(log.seen.isEmpty());
        QCOMPARE(company, model::cp932::fromUtf8("ＬＵＰＩＮＯ不動産 本店"));
        QCOMPARE(margin, std::int16_t(7));
        QCOMPARE(rent, 123456);
    }

    void secondInstanceTouchesNothing() {
        const QString dir = preparedFolder(QStringLiteral("second-in-process"));
        // This test process plays the running instance.
        QLockFile running(dir + QStringLiteral("/MMZ01.LCK"));
        // The timeout of 0 means that the lock is taken at once or not at all. The snapshot
        // follows it and so includes the lock file.
        QVERIFY(running.tryLock(0));
        const auto before = Snapshot(dir);

        MessageAnswerer log;
        bool mainShown = false;
        // The callback is not expected to run. If the window did appear, closing it lets
        // RunApplication return, and the test fails instead of hanging.
        auto watch = test::WhenShown(
            QString::fromLatin1(app::ids::Window),
            [&](QWidget* w) {
                mainShown = true;
                w->close();
            },
            2000);
        QCOMPARE(app::RunApplication(dir), 0);

        QCOMPARE(log.texts(), QStringList{QStringLiteral("既に実行しています")});
        QCOMPARE(log.seen[0].icon, ui::Icon::Exclamation);
        QCOMPARE(log.seen[0].buttons, ui::Buttons::Ok);
        QCOMPARE(log.seen[0].title, QStringLiteral("ミモザカード"));
        QVERIFY(!mainShown);
        QCOMPARE(Snapshot(dir), before);
        // Lets the event loop run a little longer, in case a window was only due to be shown.
        QTest::qWait(50);
        QVERIFY(!mainShown);
    }

    void secondProcessWhileTheProgramRuns() {
        const QString dir = preparedFolder(QStringLiteral("second-process"));
        // Both executables are copied before the snapshot, so they belong to the state that has to
        // stay unchanged.
        const QString program = CopyExecutable(QStringLiteral(MIMOSA_PROGRAM), dir);
        const QString driver = CopyExecutable(QStringLiteral(MIMOSA_DRIVER), dir);
        QVERIFY(!program.isEmpty() && !driver.isEmpty());

        QProcess first;
        first.setProcessEnvironment(OffscreenEnvironment());
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        // The lock file appearing is the sign that the first process has taken the folder. A
        // second one started earlier might win it instead.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")), 20000);
        const auto before = Snapshot(dir);

        QProcess second;
        second.setProcessEnvironment(OffscreenEnvironment());
        // The driver prints its boxes to standard output, which is how the test can read what
        // another process showed.
        second.start(driver, {QStringLiteral("record")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QString out = QString::fromUtf8(second.readAllStandardOutput());
        QCOMPARE(out, QStringLiteral("BOX\tExclamation\t既に実行しています\n"));
        QCOMPARE(Snapshot(dir), before);
        // The first one is still running, its lock untouched.
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished();
        // kill() gives the process no chance to write or tidy up, so even the lock file has to be
        // as it was in the snapshot.
        QCOMPARE(Snapshot(dir), before);
    }

    // First shows that a killed run saves nothing, then that the next start gets past its lock and
    // loads the old values.
    void killedRunLosesItsChangesAndItsLockDoesNotBlock() {
        const QString dir = preparedFolder(QStringLiteral("killed"));
        const QString driver = CopyExecutable(QStringLiteral(MIMOSA_DRIVER), dir);
        QVERIFY(!driver.isEmpty());
        const auto before = Snapshot(dir);

        QProcess run;
        run.setProcessEnvironment(OffscreenEnvironment());
        run.start(driver, {QStringLiteral("hold")});
        QVERIFY(run.waitForStarted());
        QByteArray out;
        // The condition is evaluated again and again, and each read takes the output away from the
        // process. It is therefore collected in out, where READY is found even if it arrives in
        // pieces.
        QTRY_VERIFY2_WITH_TIMEOUT((out += run.readAllStandardOutput()).contains("READY"),
                                  out.constData(), 20000);
        run.kill();
        QVERIFY(run.waitForFinished());

        // The changes lived in memory only; the dead run's lock stays behind.
        auto after = Snapshot(dir);
        // Without a lock left behind, the start further down would prove nothing about a dead one.
        // It is then taken out so that the rest can be compared with the state before the run.
        QVERIFY(after.contains(QStringLiteral("MMZ01.LCK")));
        after.remove(QStringLiteral("MMZ01.LCK"));
        QCOMPARE(after, before);

        MessageAnswerer log;
        std::string company;
        std::int16_t margin = -1;
        auto watch = test::WhenShown(app::ids::Window, [&](QWidget* w) {
            company = model::State().settings.CompanyName;
            margin = model::State().settings.TopMargin;
            w->close();
        });
        QCOMPARE(app::RunApplication(dir), 0);
        QVERIFY2(log.seen.isEmpty(), qPrintable(log.texts().join('|')));
        // These are the values of the prepared settings file, not those of the killed run.
        QCOMPARE(company, model::cp932::fromUtf8("ミモザ不動産　駅前店"));
        QCOMPARE(margin, std::int16_t(0));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));
        QCOMPARE(ReadBytes(dir + QStringLiteral("/MMZ01.INI")), m_folders.files().settings);
    }

    void realProgramEndsNormallyFromItsFolder() {
        // The executable finds its files beside itself, wherever it is started from.
        const QString dir = preparedFolder(QStringLiteral("own-folder"));
        const QString driver = CopyExecutable(QStringLiteral(MIMOSA_DRIVER), dir);
        QProcess run;
        run.setProcessEnvironment(OffscreenEnvironment());
        // The working directory is deliberately not the program's folder, so files looked up
        // relative to it would be missed.
        run.setWorkingDirectory(m_folders.filePath(QString()));
        run.start(driver, {QStringLiteral("record")});
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.exitCode(), 0);
        // The main window came up and there is no BOX line, so the prepared files were found and
        // accepted.
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()), QStringLiteral("MAIN\n"));
        QCOMPARE(ReadBytes(dir + QStringLiteral("/MMZ01.INI")), m_folders.files().settings);
        QCOMPARE(ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")), m_folders.files().data);
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::StartupTest)
#include "StartupTest.moc"
