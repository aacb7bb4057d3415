// The start and end of a run: single instance, first start, the order of
// the two files at the end, and what a killed run leaves behind.
#include "app/Startup.h"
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

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readFile(QDir(dir).filePath(name)));
    return files;
}

model::BukkenRecord record(const char* code, const char* name, const char* room) {
    model::BukkenRecord r = model::SampleRecord();
    r.Code = model::FitCode(code);
    r.BuildingName = model::cp932::fromUtf8(name);
    r.RoomNo = room;
    return r;
}

// The names of files finished in a folder (written and closed, or renamed
// into place), in the order it happened.
class FileEvents {
public:
    explicit FileEvents(const QString& dir) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileEvents() { ::close(m_fd); }
    QStringList names() {
        QStringList out;
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                auto* e = reinterpret_cast<inotify_event*>(buf + i);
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

class StartupTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch{QDir::currentPath() + QStringLiteral("/app-startup-XXXXXX")};
    std::string m_settingsBytes;
    std::string m_dataBytes;
    ui::SoundRecorder m_sound;

    // A folder with a complete settings file and three properties.
    QString preparedFolder(const QString& name) {
        const QString dir = m_scratch.filePath(name);
        QDir().mkpath(dir);
        writeFile(dir + QStringLiteral("/MMZ01.INI"), m_settingsBytes);
        writeFile(dir + QStringLiteral("/BUKKEN.DAT"), m_dataBytes);
        return dir;
    }

    // A copy of an executable in dir: the program's folder is where its
    // executable really lies, so a link would not do.
    QString copyInto(const QString& executable, const QString& dir) {
        const QString target = QDir(dir).filePath(QFileInfo(executable).fileName());
        QFile::remove(target);
        if (!QFile::copy(executable, target))
            return QString();
        QFile::setPermissions(target, QFile::permissions(executable));
        return target;
    }

    static QProcessEnvironment offscreen() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_scratch.isValid());
        ui::SetSoundRecorder(&m_sound);
        model::ResetState();
        model::State().AppPath = "/shop/";
        model::GetHooks() = {};
        model::InitDefaults();
        model::Settings s = model::State().settings;
        s.CompanyName = model::cp932::fromUtf8("ミモザ不動産　駅前店");
        s.FontNames = {model::cp932::fromUtf8("IPAゴシック"), model::cp932::fromUtf8("IPAGothic"),
                       model::cp932::fromUtf8("IPA明朝"), model::cp932::fromUtf8("IPAゴシック"),
                       model::cp932::fromUtf8("IPA明朝")};
        s.ExportPath = "/shop/export/";
        s.SoundOn = 0;
        m_settingsBytes = model::SerializeSettings(s);
        std::vector<model::BukkenRecord> records = {record("A00003", "コーポ桜", "201"),
                                                    record("A00001", "ハイツ松", "101"),
                                                    record("B00002", "メゾン楓", "3")};
        m_dataBytes = model::SerializePropertyData(records, 3);
    }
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
    void appPathHasOneTrailingSlash() {
        QFETCH(QString, dir);
        QFETCH(QString, appPath);
        app::InitEnvironment(dir);
        QCOMPARE(QString::fromStdString(model::State().AppPath), appPath);
    }

    void firstStartInitialisesOnceAndWritesCompleteSettings_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain folder") << "first";
        QTest::newRow("japanese folder") << "ミモザ店 データ";
    }
    void firstStartInitialisesOnceAndWritesCompleteSettings() {
        QFETCH(QString, folder);
        const QString dir = m_scratch.filePath(folder);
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

        const QByteArray written = readFile(dir + QStringLiteral("/MMZ01.INI"));
        model::Settings read;
        QVERIFY(model::ParseSettings(written.toStdString(), read));
        QCOMPARE(read.SoundOn, std::int16_t(1));
        QCOMPARE(read.PrintScale, 1.0f);
        // The export folder is a text of the settings file: CP932.
        QCOMPARE(read.ExportPath, model::cp932::fromQString(dir + "/"));
        QCOMPARE(read.FontNames[0], model::cp932::fromUtf8("IPAゴシック"));
        QCOMPARE(read.FontNames[2], model::cp932::fromUtf8("IPA明朝"));
        QVERIFY(read.DefaultRecord == model::SampleRecord());
        QVERIFY(written.startsWith(" 1 \r\n 0 \r\n\""));
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/BUKKEN.DAT")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));

        // The next start finds a complete file and says nothing.
        MessageAnswerer again;
        auto watchAgain = test::WhenShown(app::ids::Window, [](QWidget* w) { w->close(); });
        QCOMPARE(app::RunApplication(dir), 0);
        QVERIFY(again.seen.isEmpty());
        QCOMPARE(readFile(dir + QStringLiteral("/MMZ01.INI")), written);
    }

    void endWritesDataFileThenSettingsFile_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("終了") << true;
        QTest::newRow("close box") << false;
    }
    void endWritesDataFileThenSettingsFile() {
        QFETCH(bool, byButton);
        const QString dir = preparedFolder(QStringLiteral("end-%1").arg(byButton));
        MessageAnswerer log;
        int countWhileShown = -1;
        bool listHiddenButLoaded = false;
        QStringList eventsWhileShown;
        FileEvents events(dir);
        auto watch = test::WhenShown(app::ids::Window, [&](QWidget* w) {
            countWhileShown = model::State().RecordCount;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QLatin1String(list::ids::Window))
                    listHiddenButLoaded = !t->isVisible();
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
        QVERIFY2(data >= 0 && settings >= 0, qPrintable(names.join(',')));
        QVERIFY2(data < settings, qPrintable(names.join(',')));
        // What was read is what is written back.
        QCOMPARE(readFile(dir + QStringLiteral("/BUKKEN.DAT")),
                 QByteArray::fromStdString(m_dataBytes));
        QCOMPARE(readFile(dir + QStringLiteral("/MMZ01.INI")),
                 QByteArray::fromStdString(m_settingsBytes));
    }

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
        QVERIFY(running.tryLock(0));
        const auto before = snapshot(dir);

        MessageAnswerer log;
        bool mainShown = false;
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
        QCOMPARE(snapshot(dir), before);
        QTest::qWait(50);
        QVERIFY(!mainShown);
    }

    void secondProcessWhileTheProgramRuns() {
        const QString dir = preparedFolder(QStringLiteral("second-process"));
        const QString program = copyInto(QStringLiteral(MIMOSA_PROGRAM), dir);
        const QString driver = copyInto(QStringLiteral(MIMOSA_DRIVER), dir);
        QVERIFY(!program.isEmpty() && !driver.isEmpty());

        QProcess first;
        first.setProcessEnvironment(offscreen());
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")), 20000);
        const auto before = snapshot(dir);

        QProcess second;
        second.setProcessEnvironment(offscreen());
        second.start(driver, {QStringLiteral("record")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QString out = QString::fromUtf8(second.readAllStandardOutput());
        QCOMPARE(out, QStringLiteral("BOX\tExclamation\t既に実行しています\n"));
        QCOMPARE(snapshot(dir), before);
        // The first one is still running, its lock untouched.
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished();
        QCOMPARE(snapshot(dir), before);
    }

    void killedRunLosesItsChangesAndItsLockDoesNotBlock() {
        const QString dir = preparedFolder(QStringLiteral("killed"));
        const QString driver = copyInto(QStringLiteral(MIMOSA_DRIVER), dir);
        QVERIFY(!driver.isEmpty());
        const auto before = snapshot(dir);

        QProcess run;
        run.setProcessEnvironment(offscreen());
        run.start(driver, {QStringLiteral("hold")});
        QVERIFY(run.waitForStarted());
        QByteArray out;
        QTRY_VERIFY2_WITH_TIMEOUT((out += run.readAllStandardOutput()).contains("READY"),
                                  out.constData(), 20000);
        run.kill();
        QVERIFY(run.waitForFinished());

        // The changes lived in memory only; the dead run's lock stays behind.
        auto after = snapshot(dir);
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
        QCOMPARE(company, model::cp932::fromUtf8("ミモザ不動産　駅前店"));
        QCOMPARE(margin, std::int16_t(0));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));
        QCOMPARE(readFile(dir + QStringLiteral("/MMZ01.INI")),
                 QByteArray::fromStdString(m_settingsBytes));
    }

    void realProgramEndsNormallyFromItsFolder() {
        // The executable finds its files beside itself, wherever it is started from.
        const QString dir = preparedFolder(QStringLiteral("own-folder"));
        const QString driver = copyInto(QStringLiteral(MIMOSA_DRIVER), dir);
        QProcess run;
        run.setProcessEnvironment(offscreen());
        run.setWorkingDirectory(m_scratch.path());
        run.start(driver, {QStringLiteral("record")});
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()), QStringLiteral("MAIN\n"));
        QCOMPARE(readFile(dir + QStringLiteral("/MMZ01.INI")),
                 QByteArray::fromStdString(m_settingsBytes));
        QCOMPARE(readFile(dir + QStringLiteral("/BUKKEN.DAT")),
                 QByteArray::fromStdString(m_dataBytes));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/MMZ01.LCK")));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::StartupTest)
#include "StartupTest.moc"
