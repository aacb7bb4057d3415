// The command line, the choice of the application folder, the backgrounds a
// new folder is given, and where the shipped guide and sounds are found.
#include "app/FolderChoice.h"
#include "AppFolder.h"
#include "app/Startup.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/SettingsFile.h"
#include "support/MessageAnswerer.h"
#include "support/ReadOnlyFolder.h"
#include "support/WhenShown.h"
#include "ui/ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the action column. It
// stands at global scope and before its first use, as the macro requires.
Q_DECLARE_METATYPE(mimosa::app::CommandLine::Action)

namespace mimosa::test {

using app::CommandLine;

namespace {

// Kept in name order, because the tests compare this list directly with the sorted result of
// QDir::entryList().
const QStringList Backgrounds = {QStringLiteral("BG01.WMF"), QStringLiteral("BG02.WMF"),
                                 QStringLiteral("BG03.WMF")};

} // namespace

// Tests the steps of a start from the inside out. First come the plain functions, which get their
// folders as arguments: parsing the command line, choosing the folder, seeding the backgrounds and
// finding shipped files. Then RunProgram() goes through the whole start in this process, with
// message boxes answered and the main window closed by callbacks. Cases that need a second process
// or a missing display start the driver or the program itself. Folders come from freshFolder(), so
// no test sees the files of another.
class FolderChoiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch{QDir::currentPath() + QStringLiteral("/app-folder-XXXXXX")};
    // Raised before use, so the folders are f1, f2 and so on. It runs on across tests and data
    // rows, and no name is used twice.
    int m_count = 0;

    // A new empty folder under the scratch folder.
    QString freshFolder() {
        const QString dir = m_scratch.filePath(QStringLiteral("f%1").arg(++m_count));
        QDir().mkpath(dir);
        return dir;
    }

private slots:
    // When this fails, Qt Test runs none of the tests, so nothing is written outside a valid
    // scratch folder.
    void initTestCase() { QVERIFY(m_scratch.isValid()); }
    // Runs after each test and each data row, also after a failure, so that neither a message
    // responder nor the data folders set by one test can influence the next.
    void cleanup() {
        ui::SetMessageResponder({});
        qunsetenv("XDG_DATA_DIRS");
        qunsetenv("XDG_DATA_HOME");
    }

    // Action, folder and error are separate results, and a row may expect an error together with
    // the others. The literals in the QString columns are read as UTF-8.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("error");
        const auto Run = CommandLine::Action::Run;
        const auto Help = CommandLine::Action::Help;
        const auto Version = CommandLine::Action::Version;
        QTest::newRow("nothing") << QStringList{} << Run << ""
                                 << "";
        QTest::newRow("--folder DIR")
            << QStringList{"--folder", "/shop/data"} << Run << "/shop/data"
            << "";
        QTest::newRow("--folder=DIR") << QStringList{"--folder=店 データ"} << Run << "店 データ"
                                      << "";
        // The argument after --folder is taken as the folder whatever it looks like, so -x is not
        // reported as an unknown option.
        QTest::newRow("DIR that looks like an option")
            << QStringList{"--folder", "-x"} << Run << "-x"
            << "";
        QTest::newRow("no DIR") << QStringList{"--folder"} << Run << ""
                                << "--folder の後にフォルダを指定して下さい";
        QTest::newRow("empty DIR") << QStringList{"--folder="} << Run << ""
                                   << "--folder の後にフォルダを指定して下さい";
        // The second folder replaces the first, but the error is set as well: the row expects "b"
        // and the message.
        QTest::newRow("twice") << QStringList{"--folder", "a", "--folder=b"} << Run << "b"
                               << "--folder が二度指定されています";
        // Two arguments are wrong here, the option and the stray "a" after it. The first one found
        // is the one reported.
        QTest::newRow("unknown option") << QStringList{"--fold", "a"} << Run << ""
                                        << "不明なオプションです: --fold";
        QTest::newRow("stray argument") << QStringList{"BUKKEN.DAT"} << Run << ""
                                        << "不明な引数です: BUKKEN.DAT";
        QTest::newRow("--help") << QStringList{"--help"} << Help << ""
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << Help << ""
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << Version << ""
                                   << "";
        // The order does not matter: --help after --version still gives Help.
        QTest::newRow("help wins") << QStringList{"--version", "--help"} << Help << ""
                                   << "";
        // A request for help does not hide the wrong option. Both are handed back, and the caller
        // decides which one counts.
        QTest::newRow("help with an error") << QStringList{"--help", "--bad"} << Help << ""
                                            << "不明なオプションです: --bad";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        // The list holds the arguments alone. RunProgram(), used further down, takes the program's
        // name as its first entry.
        const CommandLine line = app::ParseCommandLine(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.folder, folder);
        QCOMPARE(line.error, error);
    }

    // Expected names the kind of folder, since the real paths exist only once the test has made
    // them. The %1 in an error is filled with the expected path there.
    void folderChoice_data() {
        QTest::addColumn<QString>("requested"); // "" or a name under the scratch folder
        QTest::addColumn<QStringList>("exeFiles");
        QTest::addColumn<QString>("expected"); // "requested", "exe" or "user"
        QTest::addColumn<QString>("error");
        QTest::newRow("build folder") << "" << Backgrounds << "exe"
                                      << "";
        // One of the three backgrounds, the settings file or the list file is each enough to make
        // the program's own folder the choice.
        QTest::newRow("one background is enough") << "" << QStringList{"BG03.WMF"} << "exe"
                                                  << "";
        QTest::newRow("an old folder with only its data") << "" << QStringList{"MMZ01.INI"} << "exe"
                                                          << "";
        QTest::newRow("only the list") << "" << QStringList{"BUKKEN.DAT"} << "exe"
                                       << "";
        QTest::newRow("installed (nothing beside the program)") << "" << QStringList{} << "user"
                                                                << "";
        // These names resemble the ones that count, but a guide, a sound or a fourth background
        // does not mark a folder as the place of the data.
        QTest::newRow("other files do not count")
            << "" << QStringList{"MMZ01.HTM", "CANT.WAV", "BG04.WMF"} << "user"
            << "";
        QTest::newRow("--folder wins over a build folder") << "shop" << Backgrounds << "requested"
                                                           << "";
        // A wrong --folder does not fall back to another folder: the requested path is still
        // returned, with the error beside it.
        QTest::newRow("--folder missing") << "missing" << Backgrounds << "requested"
                                          << "フォルダがありません: %1";
        QTest::newRow("--folder names a file") << "file" << Backgrounds << "requested"
                                               << "フォルダではありません: %1";
    }
    void folderChoice() {
        QFETCH(QString, requested);
        QFETCH(QStringList, exeFiles);
        QFETCH(QString, expected);
        QFETCH(QString, error);
        const QString base = freshFolder();
        const QString exe = base + QStringLiteral("/bin");
        QDir().mkpath(exe);
        for (const QString& name : exeFiles)
            QVERIFY(WriteBytes(exe + QLatin1Char('/') + name, "x"));
        // The folder "shop" and the plain file "file" are made for each row, while "missing" is
        // never made. This gives the three kinds of request their meaning.
        QDir().mkpath(base + QStringLiteral("/shop"));
        QVERIFY(WriteBytes(base + QStringLiteral("/file"), "x"));
        const QString user = base + QStringLiteral("/home/.local/share/mimosacard");

        // A relative --folder is taken from the working folder.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(base);
        const app::FolderChoice choice = app::ChooseAppFolder(requested, exe, user);
        // Restored before the first comparison, because a failing one leaves the function and the
        // following tests would then run in the wrong working folder.
        QDir::setCurrent(cwd);

        // Turns the word from the data row into a path. For requested "shop" it is the absolute
        // path base/shop, which shows that the relative name was resolved against the working
        // folder.
        const QString want = expected == QLatin1String("exe")    ? exe
                             : expected == QLatin1String("user") ? user
                                                                 : base + '/' + requested;
        QCOMPARE(choice.folder, want);
        // The rows without an error have no %1 to fill, so arg() is called only on a real message.
        QCOMPARE(choice.error, error.isEmpty() ? QString() : error.arg(want));
        // Only the user's folder is made; a missing --folder stays missing.
        QCOMPARE(QFileInfo::exists(user), expected == QLatin1String("user"));
        // For "file" the path exists, though not as a folder. Only "missing" may be absent, which
        // shows that the choice did not create it.
        QCOMPARE(QFileInfo::exists(want), requested != QLatin1String("missing"));
    }

    void readOnlyBuildFolderSendsTheDataToTheUsersFolder() {
        const QString base = freshFolder();
        const QString exe = base + QStringLiteral("/bin");
        QDir().mkpath(exe);
        for (const QString& name : Backgrounds)
            QVERIFY(WriteBytes(exe + QLatin1Char('/') + name, "x"));
        const QString user = base + QStringLiteral("/user");
        // Comes after the backgrounds are written, since the folder takes no files from here on.
        // With those files beside the program and a writable folder, the choice would be exe, as
        // in the "build folder" row.
        ReadOnlyFolder readOnly(NativePath(exe));
        if (!readOnly.active())
            QSKIP("this file system cannot refuse writes");
        QCOMPARE(app::ChooseAppFolder(QString(), exe, user).folder, user);
    }

    void userFolderThatCannotBeMadeIsSaid() {
        const QString base = freshFolder();
        // A plain file stands where the path needs a folder, so nothing can be made below it. The
        // base folder holds no data file either, which leads the choice to the user's folder in
        // the first place.
        QVERIFY(WriteBytes(base + QStringLiteral("/home"), "not a folder"));
        const QString user = base + QStringLiteral("/home/.local/share/mimosacard");
        const app::FolderChoice choice = app::ChooseAppFolder(QString(), base, user);
        QCOMPARE(choice.error, QStringLiteral("データフォルダを作成できません: %1").arg(user));
    }

    void newFolderGetsTheShippedBackgrounds() {
        const QString dir = freshFolder();
        const QString empty = freshFolder();
        // The first source does not exist and the second is empty, so the files can be found only
        // by going on to the third.
        app::SeedBackgrounds(
            dir, {QStringLiteral("/nonexistent"), empty, QStringLiteral(MIMOSA_APP_DIR)});
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), Backgrounds);
        for (const QString& name : Backgrounds)
            QCOMPARE(ReadBytes(dir + '/' + name),
                     ReadBytes(QStringLiteral(MIMOSA_APP_DIR "/") + name));
    }

    void theShopsOwnBackgroundIsKept() {
        const QString dir = freshFolder();
        QVERIFY(WriteBytes(dir + QStringLiteral("/BG02.WMF"), "the shop's own"));
        // The backgrounds are handled one by one: the existing BG02.WMF is left alone, and the two
        // missing ones are still copied.
        app::SeedBackgrounds(dir, {QStringLiteral(MIMOSA_APP_DIR)});
        QCOMPARE(ReadBytes(dir + QStringLiteral("/BG02.WMF")), QByteArray("the shop's own"));
        QCOMPARE(ReadBytes(dir + QStringLiteral("/BG01.WMF")),
                 ReadBytes(QStringLiteral(MIMOSA_APP_DIR "/BG01.WMF")));
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/BG03.WMF")));
    }

    void aFolderInUseIsNotSeededAgain() {
        // A background the shop removed stays removed.
        const QString dir = freshFolder();
        // The file is empty, so its mere presence marks the folder as in use; its content plays no
        // part.
        QVERIFY(WriteBytes(dir + QStringLiteral("/MMZ01.INI"), ""));
        app::SeedBackgrounds(dir, {QStringLiteral(MIMOSA_APP_DIR)});
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("MMZ01.INI")});
    }

    void shippedFilesAreFoundWhereTheyAreInstalled() {
        const QString prefix = freshFolder();
        const QString share = prefix + QStringLiteral("/share/mimosacard");
        QDir().mkpath(share);
        QVERIFY(WriteBytes(share + QStringLiteral("/MMZ01.HTM"), "guide"));
        const QStringList folders = ui::ShippedFolders(prefix + QStringLiteral("/bin"));
        // value() gives an empty string for a missing entry, so a list that is too short fails the
        // comparison instead of stopping the test program.
        QCOMPARE(folders.value(0), prefix + QStringLiteral("/bin"));
        QCOMPARE(folders.value(1), share);

        // From the XDG data folders, when not beside this executable.
        const QString data = freshFolder();
        QDir().mkpath(data + QStringLiteral("/mimosacard"));
        QVERIFY(WriteBytes(data + QStringLiteral("/mimosacard/JAPYEAH.WAV"), "sound"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
        // Points the user's own data folder at an empty one, so that a copy installed for the
        // person running the tests cannot be found instead.
        qputenv("XDG_DATA_HOME", QFile::encodeName(freshFolder()));
        const QString appDir = freshFolder();
        // Makes appDir the application folder, which the lookups below depend on. It is still
        // empty here, so the first lookup has to go on to the XDG folder.
        app::InitEnvironment(appDir);
        QCOMPARE(ui::ShippedFile(QStringLiteral("JAPYEAH.WAV")),
                 data + QStringLiteral("/mimosacard/JAPYEAH.WAV"));
        // A copy in the application folder comes first.
        QVERIFY(WriteBytes(appDir + QStringLiteral("/JAPYEAH.WAV"), "the shop's"));
        QCOMPARE(ui::ShippedFile(QStringLiteral("JAPYEAH.WAV")),
                 appDir + QStringLiteral("/JAPYEAH.WAV"));
        // Nowhere: the application folder's name, for the message.
        QCOMPARE(ui::ShippedFile(QStringLiteral("CANT.WAV")), appDir + QStringLiteral("/CANT.WAV"));
    }

    // The exit code tells the two kinds of failure apart: 2 for a command line that is wrong in
    // itself, 1 for a correct one whose folder cannot be used.
    void badCommandLineIsRefusedWithAMessage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << 2 << "不明なオプションです: --bogus";
        QTest::newRow("no DIR") << QStringList{"--folder"} << 2
                                << "--folder の後にフォルダを指定して下さい";
        QTest::newRow("DIR missing") << QStringList{"--folder", "/nonexistent/shop"} << 1
                                     << "フォルダがありません: /nonexistent/shop";
    }
    void badCommandLineIsRefusedWithAMessage() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        MessageAnswerer log;
        bool mainShown = false;
        // The main window is not expected here. If it came up all the same, the callback would
        // close it, so the test would fail on mainShown instead of waiting forever.
        auto watch = WhenShown(
            QStringLiteral("MainWindow"),
            [&](QWidget* w) {
                mainShown = true;
                w->close();
            },
            1000);
        QCOMPARE(app::RunProgram(QStringList{QStringLiteral("mimosacard")} + arguments), exitCode);
        QCOMPARE(log.seen.size(), 1);
        // Only the beginning is compared, because for exit code 2 the usage text is part of the
        // same message.
        QVERIFY2(log.seen[0].text.startsWith(message), qPrintable(log.seen[0].text));
        QCOMPARE(log.seen[0].icon, ui::Icon::Exclamation);
        QCOMPARE(log.seen[0].title, QStringLiteral("ミモザカード"));
        // A wrong option is answered with the usage.
        QCOMPARE(log.seen[0].text.contains(app::UsageText()), exitCode == 2);
        QVERIFY(!mainShown);
    }

    void folderOptionRunsOnThatFolder() {
        const QString dir = freshFolder();
        // The shipped files as an installation in the XDG data folders.
        const QString data = freshFolder();
        // The link makes the shipped files appear as mimosacard below an XDG data folder without
        // copying them. The backgrounds compared at the end are found through it.
        QVERIFY(QFile::link(QStringLiteral(MIMOSA_APP_DIR), data + QStringLiteral("/mimosacard")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
        MessageAnswerer log;
        std::string appPath;
        auto watch = WhenShown(QStringLiteral("MainWindow"), [&](QWidget* w) {
            // Copied while the program is running, since the window's callback is the point where
            // the folder is known to be in effect. The expected value ends in a slash.
            appPath = model::State().AppPath;
            w->close();
        });
        QCOMPARE(app::RunProgram({QStringLiteral("mimosacard"), QStringLiteral("--folder"), dir}),
                 0);
        // An empty folder brings up exactly one message, that the data is being initialised. The
        // settings, the list and the backgrounds checked below are then there when the run ends.
        QCOMPARE(log.texts(), QStringList{QStringLiteral("データを初期化します")});
        QCOMPARE(QFile::decodeName(appPath.c_str()), dir + '/');
        model::Settings read;
        QVERIFY(model::ParseSettings(ReadBytes(dir + QStringLiteral("/MMZ01.INI")).toStdString(),
                                     read));
        // The export folder follows the folder the program works in.
        QCOMPARE(read.ExportPath, model::cp932::fromQString(dir + '/'));
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/BUKKEN.DAT")));
        for (const QString& name : Backgrounds)
            QCOMPARE(ReadBytes(dir + '/' + name),
                     ReadBytes(QStringLiteral(MIMOSA_APP_DIR "/") + name));
    }

    void folderCopiedFromElsewhereWorksUnchanged() {
        // MMZ01.INI and BUKKEN.DAT of a folder in use elsewhere, copied as they are.
        const UsedFolderFiles used;
        const QString dir = freshFolder();
        QVERIFY(used.writeInto(dir));

        MessageAnswerer log;
        // Starts at -1, so a window that never appeared cannot be mistaken for an empty list.
        int count = -1;
        auto watch = WhenShown(QStringLiteral("MainWindow"), [&](QWidget* w) {
            count = model::State().RecordCount;
            w->close();
        });
        QCOMPARE(app::RunProgram({QStringLiteral("mimosacard"), QStringLiteral("--folder"), dir}),
                 0);
        QVERIFY(log.seen.isEmpty());
        QCOMPARE(count, 3);
        // The end of a run writes both files again, so equal bytes mean that reading and writing
        // them back loses and changes nothing.
        QCOMPARE(ReadBytes(dir + QStringLiteral("/MMZ01.INI")), used.settings);
        QCOMPARE(ReadBytes(dir + QStringLiteral("/BUKKEN.DAT")), used.data);
        // A folder in use gets no backgrounds; its export folder stays the old one.
        QCOMPARE(QDir(dir).entryList({QStringLiteral("*.WMF")}, QDir::Files), QStringList());
    }

    void secondCopyOnTheSameFolderIsRefused() {
        const QString dir = freshFolder();
        ProgramRun first(QStringLiteral(MIMOSA_DRIVER));
        first.start({QStringLiteral("hold"), QStringLiteral("--folder"), dir});
        // The second copy may start only after this. Before READY the first might not hold the
        // folder yet, and either of the two could be the one refused.
        QVERIFY2(first.waitForOutput("READY"), first.output().constData());

        ProgramRun second(QStringLiteral(MIMOSA_DRIVER));
        second.start({QStringLiteral("record"), QStringLiteral("--folder=") + dir});
        QVERIFY(second.waitForEnd());
        // The whole output is compared: one message box and no MAIN line, so the second copy ended
        // before its main window.
        QCOMPARE(QString::fromUtf8(second.output()),
                 QStringLiteral("BOX\tExclamation\t既に実行しています\n"));
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    void readOnlyFolderIsRefused() {
        const QString dir = freshFolder();
        // Declared outside the block so that its output and exit code can still be read after the
        // folder has been made writable again.
        ProgramRun run(QStringLiteral(MIMOSA_DRIVER));
        {
            ReadOnlyFolder readOnly(NativePath(dir));
            if (!readOnly.active())
                QSKIP("this file system cannot refuse writes");
            run.start({QStringLiteral("record"), QStringLiteral("--folder"), dir});
            QVERIFY(run.waitForEnd());
        }
        const QString out = QString::fromUtf8(run.output());
        QVERIFY2(out.startsWith(QStringLiteral(
                     "BOX\tExclamation\tこのフォルダには書き込めないため、起動できません。")),
                 qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("MAIN")));
        QCOMPARE(run.process().exitCode(), 1);
        // Hidden files and subfolders are included, so not even a lock file or a temporary file
        // may remain from the refused start.
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void helpAndVersionNeedNoDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With both variables gone, a program that opened its display before looking at its
        // arguments would fail here. The program itself is started, not the driver.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MIMOSA_PROGRAM), {QStringLiteral("--version")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QStringLiteral("ミモザカード V1.1\n"));
        p.start(QStringLiteral(MIMOSA_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        // The usage text carries no line end of its own at this point; the program adds one when
        // it prints.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), app::UsageText() + '\n');
    }
};

} // namespace mimosa::test

// The macro comes after the namespace is closed, so the class is given with its full name. The moc
// output follows because the class is defined in this .cpp file.
QTEST_MAIN(mimosa::test::FolderChoiceTest)
#include "FolderChoiceTest.moc"
