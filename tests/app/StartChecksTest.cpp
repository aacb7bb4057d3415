// What a start finds in its folder and deals with before the main window:
// a lock file left by a crash, a second copy, a folder that takes no files,
// entries that are not files, leftovers of interrupted saves, damage.
#include "AppFolder.h"
#include "app/MainWindowIds.h"
#include "app/Startup.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/Cp932Qt.h"
#include "model/InstanceLock.h"
#include "model/SettingsFile.h"
#include "support/MessageAnswerer.h"
#include "support/ReadOnlyFolder.h"
#include "support/WhenShown.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace mimosa;

namespace {

// How a start went: the boxes it showed, whether the main window came up.
struct Start {
    // -1 is neither of the codes the tests expect, 0 and 1, so a Start that was never filled in
    // cannot pass.
    int exitCode = -1;
    QStringList boxes;
    bool mainShown = false;
};

// Runs a whole start and end inside the test process. RunApplication returns only when the program
// is over, so the watch closes the main window as soon as it shows; a refused start returns by
// itself and leaves mainShown false. The boxes are read after the run and so include those shown
// while it ends.
Start startIn(const QString& dir) {
    Start s;
    test::MessageAnswerer log;
    auto watch = test::WhenShown(
        QString::fromLatin1(app::ids::Window),
        [&](QWidget* w) {
            s.mainShown = true;
            w->close();
        },
        5000);
    s.exitCode = app::RunApplication(dir);
    s.boxes = log.texts();
    return s;
}

} // namespace

// The tests share one pattern: take a prepared folder, put one thing wrong in it, run startIn and
// compare the exit code, the boxes and the folder's contents. Where the start has to leave the
// folder alone, a Snapshot from before the run is compared with one from after it.
class StartChecksTest : public QObject {
    Q_OBJECT

    test::PreparedFolders m_folders{QStringLiteral("app-checks")};

    QString preparedFolder() { return m_folders.next(); }

private slots:
    // Runs after every test and data row, failed ones included, so a responder set in one does not
    // answer boxes in the next.
    void cleanup() { ui::SetMessageResponder({}); }

    // The row names also select the branch in the test. A kind without a branch of its own would
    // end up in the last one and be tested as a fifo.
    void aLockFileLeftByAnyCrashLetsTheNextStartRun_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"empty", "garbage", "other host", "folder", "folder with files",
                                 "dangling link", "fifo"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    // Whatever lies in the lock file's place, the start has to run without a box and leave no lock
    // file at the end. exists() follows links and is false for a dangling one, so the last check
    // also asks isSymLink() to be sure that the link itself has gone.
    void aLockFileLeftByAnyCrashLetsTheNextStartRun() {
        QFETCH(QString, kind);
        const QString dir = preparedFolder();
        const QString lock = dir + QStringLiteral("/MMZ01.LCK");
        // The garbage is given with its length of 7 because it begins with a zero byte, which
        // would otherwise end the string at once. Both folder kinds share a branch through
        // startsWith; the file inside is added afterwards.
        if (kind == QLatin1String("empty"))
            QVERIFY(test::WriteBytes(lock, {}));
        else if (kind == QLatin1String("garbage"))
            QVERIFY(test::WriteBytes(lock, QByteArray("\x00\xff\x81\r\n#!", 7)));
        else if (kind == QLatin1String("other host"))
            QVERIFY(test::WriteBytes(lock, "4242\nmimosacard\nshop-pc-2\n"));
        else if (kind.startsWith(QLatin1String("folder")))
            QVERIFY(QDir().mkpath(lock));
        else if (kind == QLatin1String("dangling link"))
            QVERIFY(QFile::link(dir + QStringLiteral("/gone/MMZ01.LCK"), lock));
        else
            QCOMPARE(::mkfifo(test::NativePath(lock).c_str(), 0644), 0);
        if (kind == QLatin1String("folder with files"))
            QVERIFY(test::WriteBytes(lock + QStringLiteral("/note.txt"), "mine"));

        const Start s = startIn(dir);
        QCOMPARE(s.exitCode, 0);
        QVERIFY2(s.boxes.isEmpty(), qPrintable(s.boxes.join('|')));
        QVERIFY(s.mainShown);
        // A folder in the lock file's place is used as it stands.
        if (kind.startsWith(QLatin1String("folder")))
            QVERIFY(QFileInfo(lock).isDir());
        else
            QVERIFY(!QFileInfo::exists(lock) && !QFileInfo(lock).isSymLink());
        // The start may use the folder, but what somebody keeps in it has to survive.
        if (kind == QLatin1String("folder with files"))
            QCOMPARE(test::ReadBytes(lock + QStringLiteral("/note.txt")), QByteArray("mine"));
    }

    void aLiveLockIsStillASecondCopy() {
        const QString dir = preparedFolder();
        model::InstanceLock running;
        QCOMPARE(running.acquire(test::NativePath(dir + QStringLiteral("/MMZ01.LCK"))),
                 model::InstanceLock::Outcome::Held);
        // Taken after the lock is held, so the lock file is part of the comparison and may not be
        // removed or rewritten by the second copy.
        const auto before = test::Snapshot(dir);
        const Start s = startIn(dir);
        QCOMPARE(s.boxes, QStringList{QStringLiteral("既に実行しています")});
        QVERIFY(!s.mainShown);
        QCOMPARE(test::Snapshot(dir), before);
    }

    // Two real processes race for the same folder. Either may win, so the test first finds out
    // which one ended and then checks each for its part.
    void simultaneousStartsGiveOneRunningCopy() {
        const QString dir = preparedFolder();
        const QString driver = test::CopyExecutable(QStringLiteral(MIMOSA_DRIVER), dir);
        QVERIFY(!driver.isEmpty());
        // Repeated because a race may go well by chance. Rounds 0 and 2 start without a lock file,
        // rounds 1 and 3 over an empty one.
        for (int round = 0; round < 4; ++round) {
            if (round % 2) // over a lock file left by a crash
                QVERIFY(test::WriteBytes(dir + QStringLiteral("/MMZ01.LCK"), {}));
            test::ProgramRun first(driver), second(driver);
            first.start({QStringLiteral("hold")});
            second.start({QStringLiteral("hold")});
            // One holds the folder; the other says so and ends by itself.
            QElapsedTimer clock;
            clock.start();
            // Waits until either process has ended, for at most 20 seconds. If both are still
            // running then, the second is taken as the ended one and waitForEnd decides.
            while (first.process().state() != QProcess::NotRunning &&
                   second.process().state() != QProcess::NotRunning && clock.elapsed() < 20000)
                QTest::qWait(20);
            test::ProgramRun& ended =
                first.process().state() == QProcess::NotRunning ? first : second;
            // The addresses are compared because ended is a reference to one of the two; running
            // becomes the other.
            test::ProgramRun& running = &ended == &first ? second : first;
            QVERIFY2(ended.waitForEnd(), first.output() + "|" + second.output());
            QCOMPARE(ended.process().exitCode(), 0);
            QCOMPARE(ended.output(), QByteArray("BOX\tExclamation\t既に実行しています\n"));
            // The winner has to be up before the signal is sent. Its exit code of 0 then shows
            // that SIGTERM leads to an ordinary end; by default the signal would kill the process.
            QVERIFY(running.waitForOutput("READY"));
            QCOMPARE(running.process().state(), QProcess::Running);
            running.signal(SIGTERM);
            QVERIFY(running.waitForEnd());
            QCOMPARE(running.process().exitCode(), 0);
        }
    }

    void aFolderThatTakesNoFilesIsRefusedAtStart_data() {
        QTest::addColumn<bool>("lockFileThere");
        QTest::newRow("no lock file") << false;
        QTest::newRow("a lock file left behind") << true;
    }
    // A refused start returns 1, unlike a second copy, which returns 0. It shows one box and
    // changes nothing, not even a lock file that was already there.
    void aFolderThatTakesNoFilesIsRefusedAtStart() {
        QFETCH(bool, lockFileThere);
        const QString dir = preparedFolder();
        if (lockFileThere)
            QVERIFY(test::WriteBytes(dir + QStringLiteral("/MMZ01.LCK"), "77\n"));
        const auto before = test::Snapshot(dir);
        // Declared outside the block so that the result outlives readOnly, whose scope covers the
        // start and nothing else.
        Start s;
        {
            test::ReadOnlyFolder readOnly(test::NativePath(dir));
            // Where the restriction does not take hold, the start would rightly succeed, so there
            // is nothing to test.
            if (!readOnly.active())
                QSKIP("this file system cannot refuse writes");
            s = startIn(dir);
        }
        QCOMPARE(s.exitCode, 1);
        QVERIFY(!s.mainShown);
        QCOMPARE(s.boxes.size(), 1);
        // The reason comes from the system and differs between machines. Only the text before it
        // and the advice after it are compared.
        QVERIFY2(s.boxes[0].startsWith(QStringLiteral("このフォルダには書き込めないため、起動できま"
                                                      "せん。\r\n") +
                                       dir + QStringLiteral("/\r\n理由: ")),
                 qPrintable(s.boxes[0]));
        QVERIFY(s.boxes[0].contains(QStringLiteral("書き込めるフォルダで起動して下さい")));
        QCOMPARE(test::Snapshot(dir), before);
    }

    // Two files in three kinds make six rows.
    void aDataFileThatIsNotAFileIsRefusedAndLeftAsItIs_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const char* file : {"BUKKEN.DAT", "MMZ01.INI"})
            for (const char* kind : {"folder", "fifo", "link to a device"})
                QTest::addRow("%s %s", file, kind) << file << kind;
    }
    void aDataFileThatIsNotAFileIsRefusedAndLeftAsItIs() {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        const QString dir = preparedFolder();
        const QString path = dir + QLatin1Char('/') + file;
        // The prepared file has to go first: a folder, fifo or link cannot be created under a name
        // that is taken.
        QFile::remove(path);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a fifo for reading normally waits for a writer, and none ever comes here.
            // The start has to look at the type before it opens the file, or this row would hang.
            QCOMPARE(::mkfifo(test::NativePath(path).c_str(), 0644), 0);
        } else {
            // A device node of /dev/zero's numbers, made in the scratch
            // folder: reading it would never end.
            const QString node = dir + QStringLiteral("-zero");
            // The node lies beside the folder, not in it, and only the link to it goes inside.
            // Creating device nodes needs privileges, so without them the row is skipped.
            if (::mknod(test::NativePath(node).c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
                QSKIP("device nodes can only be made as root");
            QVERIFY(QFile::link(node, path));
        }
        struct stat before {};
        // stat follows links, so in the device row these are the values of the node behind the
        // link.
        QCOMPARE(::stat(test::NativePath(path).c_str(), &before), 0);
        const auto files = test::Snapshot(dir);

        const Start s = startIn(dir);
        QCOMPARE(s.exitCode, 1);
        QVERIFY(!s.mainShown);
        QCOMPARE(s.boxes.size(), 1);
        QVERIFY2(
            s.boxes[0].startsWith(
                QStringLiteral("次のファイルが通常のファイルではないため、起動できません。\r\n") +
                path),
            qPrintable(s.boxes[0]));
        struct stat after {};
        QCOMPARE(::stat(test::NativePath(path).c_str(), &after), 0);
        // The mode holds the type and the permissions, the inode number shows that the object was
        // not replaced by another of the same kind, and st_rdev is the device number, which
        // matters for the device row.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(test::Snapshot(dir), files);
    }

    // Puts the same names into the application folder and the export folder and expects the same
    // outcome in both. The files are looked at after the whole run, so neither the start nor the
    // end may touch those in notOurs.
    void leftoversOfInterruptedSavesAreCleanedAtStart() {
        const QString dir = preparedFolder();
        const QString exportDir = m_folders.filePath(QStringLiteral("pages"));
        QVERIFY(QDir().mkpath(exportDir));
        // The settings name the export folder; its leftovers go too.
        model::Settings s;
        // Only the export path is changed in otherwise complete settings, so the start accepts the
        // file and learns of the second folder from it.
        QVERIFY(model::ParseSettings(m_folders.files().settings.toStdString(), s));
        s.ExportPath = model::cp932::fromQString(exportDir + QLatin1Char('/'));
        QVERIFY(test::WriteBytes(dir + QStringLiteral("/MMZ01.INI"),
                                 QByteArray::fromStdString(model::SerializeSettings(s))));
        // These are names of the program's own files followed by a dot and six letters or digits,
        // or by ".part".
        const QStringList ours = {
            QStringLiteral("BUKKEN.DAT.k3J9zQ"),     QStringLiteral("MMZ01.INI.000aaa"),
            QStringLiteral("BUKKEN.DAT.bak.Zz9Zz9"), QStringLiteral("temp.bmp.part"),
            QStringLiteral("temp.bmp.AbCdEf"),       QStringLiteral("A001.htm.x1y2z3"),
            QStringLiteral("20240401.d03.qwerty"),   QStringLiteral("A001.pdf.part")};
        // Each of these comes close to the pattern: a numbered backup has a single digit, the memo
        // has a six-letter ending but is not a file of the program, and the last two are finished
        // files without an ending.
        const QStringList notOurs = {QStringLiteral("BUKKEN.DAT.bak.1"),
                                     QStringLiteral("memo.txt.abcdef"), QStringLiteral("A001.htm"),
                                     QStringLiteral("temp.bmp")};
        for (const QString& name : ours + notOurs) {
            QVERIFY(test::WriteBytes(dir + QLatin1Char('/') + name, "x"));
            QVERIFY(test::WriteBytes(exportDir + QLatin1Char('/') + name, "x"));
        }
        const Start started = startIn(dir);
        QVERIFY(started.mainShown);
        for (const QString& folder : {dir, exportDir}) {
            for (const QString& name : ours)
                QVERIFY2(!QFileInfo::exists(folder + QLatin1Char('/') + name), qPrintable(name));
            for (const QString& name : notOurs)
                QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + name), qPrintable(name));
        }
    }

    // Does not use startIn because it also needs the record count while the main window is up, and
    // the icon of the box.
    void aDamagedListIsReportedAndEveryOlderBackupKept() {
        const QString dir = preparedFolder();
        QByteArray damaged = m_folders.files().data;
        // One flipped byte in the rent of the third record.
        damaged.replace(damaged.lastIndexOf(" 50000 "), 7, " 5x000 ");
        QVERIFY(test::WriteBytes(dir + QStringLiteral("/BUKKEN.DAT"), damaged));
        QVERIFY(test::WriteBytes(dir + QStringLiteral("/BUKKEN.DAT.bak"), "last week"));
        QVERIFY(test::WriteBytes(dir + QStringLiteral("/BUKKEN.DAT.bak.1"), "last month"));

        int loaded = -1;
        test::MessageAnswerer log;
        auto watch = test::WhenShown(QString::fromLatin1(app::ids::Window), [&](QWidget* w) {
            loaded = model::State().RecordCount;
            w->close();
        });
        QCOMPARE(app::RunApplication(dir), 0);
        // Reading stops at the damaged third record, which leaves the two before it.
        QCOMPARE(loaded, 2);
        QCOMPARE(log.seen.size(), 1);
        QCOMPARE(log.seen[0].icon, ui::Icon::Exclamation);
        QCOMPARE(log.seen[0].text,
                 QStringLiteral("物件データの途中に読めない物件がありました。\r\n"
                                "先頭から 2 件を読み込み、そこから後は読み込んでいません。\r\n"
                                "元のファイルは次の名前で残しました:\r\n") +
                     dir + QStringLiteral("/BUKKEN.DAT.bak"));
        // The backups move up by one: the damaged file becomes .bak, "last week" goes from .bak to
        // .bak.1 and "last month" from .bak.1 to .bak.2. None may be overwritten on the way.
        QCOMPARE(test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT.bak")), damaged);
        QCOMPARE(test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT.bak.1")),
                 QByteArray("last week"));
        QCOMPARE(test::ReadBytes(dir + QStringLiteral("/BUKKEN.DAT.bak.2")),
                 QByteArray("last month"));
    }

    // The start resets the settings, says so in two boxes, in this order, and keeps the damaged
    // file as .bak. The file that takes its place has to be complete and have ordinary
    // permissions.
    void aDamagedSettingsFileIsReportedKeptAndReplacedByAnOrdinaryFile() {
        const QString dir = preparedFolder();
        const QString ini = dir + QStringLiteral("/MMZ01.INI");
        // Half of a valid file: what is there is correct, but the end is missing.
        const QByteArray cut =
            m_folders.files().settings.left(m_folders.files().settings.size() / 2);
        QVERIFY(test::WriteBytes(ini, cut));
        // Mode 000: the new file must not take it over, or every start would
        // reset the settings again.
        QVERIFY(::chmod(test::NativePath(ini).c_str(), 0) == 0);
        const Start s = startIn(dir);
        QVERIFY(s.mainShown);
        QCOMPARE(s.boxes.size(), 2);
        QCOMPARE(s.boxes[0], QStringLiteral("データを初期化します"));
        QVERIFY2(
            s.boxes[1].startsWith(
                QStringLiteral("設定ファイルが途中で終わっていたため、初期設定に戻しました\r\n") +
                ini),
            qPrintable(s.boxes[1]));
        QVERIFY(s.boxes[1].endsWith(ini + QStringLiteral(".bak")));
        QCOMPARE(test::ReadBytes(ini + QStringLiteral(".bak")), cut);
        struct stat st {};
        QCOMPARE(::stat(test::NativePath(ini).c_str(), &st), 0);
        // The mask can only be read by setting it, so it is set to 0 and put back at once. With a
        // mask of 022, for example, the new file has to have mode 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
        model::Settings back;
        QVERIFY(model::ParseSettings(test::ReadBytes(ini).toStdString(), back));
    }
};

QTEST_MAIN(StartChecksTest)
#include "StartChecksTest.moc"
