/*
 * Settles which folder the program works in and then hands over to the start-up. RunProgram leads
 * the way: it parses the arguments, answers help and version on the terminal, picks the folder,
 * copies in absent default backgrounds and calls RunApplication. Errors travel as text inside the
 * returned structs, where an empty text means success, and only RunProgram shows them. The choice
 * and the seeding take their folders as parameters, so they can be run on any folders.
 */
#include "app/FolderChoice.h"

#include "app/Startup.h"
#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "ui/MessageBox.h"
#include "ui/ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace mimosa::app {

namespace {

const QString FolderOption = QStringLiteral("--folder");

// Makes paths comparable as text: "/a/b/../c/" and "/a/c" both give "/a/c". The folder need not
// exist, and symbolic links are not resolved.
QString absoluteFolder(const QString& dir) {
    return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

bool holds(const QString& dir, const QString& name) {
    return QFileInfo(QDir(dir).filePath(name)).isFile();
}

QString settingsFileName() {
    return QString::fromLatin1(model::AppBaseName) + QStringLiteral(".INI");
}

void printLine(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// The message goes to the terminal too, for a start from a shell.
void refuse(const QString& text) {
    printLine(stderr, QStringLiteral("mimosacard: ") + text);
    ui::ShowMessage(text, ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
}

} // namespace

// Expects the arguments without the program name. Parsing stops at the first error, but help does
// not stop it, so an unknown option after --help is still reported.
CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool folderGiven = false;
    for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.action = CommandLine::Action::Help;
        } else if (arg == QLatin1String("--version")) {
            // Help wins over version in either order: --version takes effect only while no other
            // action is set, whereas --help overwrites it.
            if (line.action == CommandLine::Action::Run)
                line.action = CommandLine::Action::Version;
        } else if (arg == FolderOption || arg.startsWith(FolderOption + QLatin1Char('='))) {
            QString value;
            if (arg == FolderOption) {
                // The next argument is taken as the folder whatever it looks like, even with a
                // leading dash. With nothing following, the value stays empty and becomes an error
                // below.
                if (i + 1 < arguments.size())
                    value = arguments[++i];
            } else {
                // The extra one skips the equals sign: for "--folder=/a" the option is 8
                // characters long, so the value starts at index 9.
                value = arg.mid(FolderOption.size() + 1);
            }
            if (folderGiven)
                line.error = QStringLiteral("--folder が二度指定されています");
            else if (value.isEmpty())
                line.error = QStringLiteral("--folder の後にフォルダを指定して下さい");
            folderGiven = true;
            line.folder = value;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            line.error = QStringLiteral("不明なオプションです: %1").arg(arg);
        } else {
            line.error = QStringLiteral("不明な引数です: %1").arg(arg);
        }
    }
    return line;
}

QString UsageText() {
    return QStringLiteral(
        "使い方: mimosacard [--folder フォルダ]\n"
        "\n"
        "  --folder フォルダ  設定ファイル MMZ01.INI と物件データ BUKKEN.DAT を\n"
        "                     このフォルダに置いて使います\n"
        "  --help             この説明を表示します\n"
        "  --version          版数を表示します\n"
        "\n"
        "フォルダを指定しないときは、プログラムのフォルダ（ビルドしたフォルダ）か\n"
        "~/.local/share/mimosacard/ を使います。");
}

// False means nothing was printed, either because the program is to run or because the line has an
// error. A caller that must tell these apart has to check the error itself, as RunProgram does.
bool AnswerOnTerminal(const QStringList& arguments) {
    const CommandLine line = ParseCommandLine(arguments);
    if (!line.error.isEmpty() || line.action == CommandLine::Action::Run)
        return false;
    if (line.action == CommandLine::Action::Help)
        printLine(stdout, UsageText());
    else
        printLine(stdout, QString::fromUtf8(model::AppTitle) + QLatin1Char(' ') +
                              QString::fromUtf8(model::AppVersion));
    return true;
}

// The program's own folder counts only if it is writable and already holds a default background,
// the settings file or the property file. An installed program in a read-only folder thus falls
// through to the user's data folder.
bool IsPortableFolder(const QString& exeDir) {
    const QFileInfo info(exeDir);
    if (!info.isDir() || !info.isWritable())
        return false;
    for (const char* name : model::DefaultBackgroundFiles)
        if (holds(exeDir, QString::fromLatin1(name)))
            return true;
    return holds(exeDir, settingsFileName()) ||
           holds(exeDir, QString::fromLatin1(model::PropertyFileName));
}

QString UserDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QString::fromLatin1(ui::DataFolderName));
}

// A requested folder comes first, then the program's own, then the user's. Only the last is
// created when absent; a mistyped --folder gives an error instead of a new empty folder.
FolderChoice ChooseAppFolder(const QString& requested, const QString& exeDir,
                             const QString& userDataDir) {
    FolderChoice choice;
    if (!requested.isEmpty()) {
        choice.folder = absoluteFolder(requested);
        // A folder that cannot be looked into is left to the start-up's own
        // check, which says why it cannot be used.
        struct stat st {};
        if (::stat(QFile::encodeName(choice.folder).constData(), &st) != 0) {
            // ENOTDIR is what "/a/file/x" gives when "/a/file" is a plain file. Other failures,
            // such as a denied search permission, leave the error empty.
            if (errno == ENOENT || errno == ENOTDIR)
                choice.error = QStringLiteral("フォルダがありません: %1").arg(choice.folder);
        } else if (!S_ISDIR(st.st_mode)) {
            choice.error = QStringLiteral("フォルダではありません: %1").arg(choice.folder);
        }
        return choice;
    }
    if (IsPortableFolder(exeDir)) {
        choice.folder = absoluteFolder(exeDir);
        return choice;
    }
    choice.folder = absoluteFolder(userDataDir);
    if (!QDir().mkpath(choice.folder))
        choice.error = QStringLiteral("データフォルダを作成できません: %1").arg(choice.folder);
    return choice;
}

// A settings file marks a folder already in use, and nothing is copied there, so a background
// deleted later does not come back. Files already present are kept as they are.
void SeedBackgrounds(const QString& dir, const QStringList& sources) {
    if (QFileInfo::exists(QDir(dir).filePath(settingsFileName())))
        return;
    for (const char* latin : model::DefaultBackgroundFiles) {
        const QString name = QString::fromLatin1(latin);
        const QString target = QDir(dir).filePath(name);
        if (QFileInfo::exists(target))
            continue;
        for (const QString& source : sources) {
            // Sources are tried in order, skipping the target folder itself and those without the
            // file.
            if (absoluteFolder(source) == absoluteFolder(dir) || !holds(source, name))
                continue;
            // A copy that fails leaves the folder without that background;
            // the settings dialog then simply does not offer it.
            if (const auto bytes = model::ReadWholeFile(
                    QFile::encodeName(QDir(source).filePath(name)).toStdString()))
                model::WriteFileAtomic(QFile::encodeName(target).toStdString(), *bytes);
            // The first source holding the file settles it, even when the copy failed; later
            // sources are not tried for that name.
            break;
        }
    }
}

// Returns 2 for a bad command line, 1 when no folder can be used, 0 after help or version, and
// otherwise the result of RunApplication.
int RunProgram(const QStringList& arguments) {
    PrepareApplication();
    const CommandLine line = ParseCommandLine(arguments.mid(1));
    // Has to come before AnswerOnTerminal, whose false for a faulty line would otherwise let the
    // program start.
    if (!line.error.isEmpty()) {
        refuse(line.error + QStringLiteral("\n\n") + UsageText());
        return 2;
    }
    if (AnswerOnTerminal(arguments.mid(1)))
        return 0;
    const QString exeDir = QCoreApplication::applicationDirPath();
    const FolderChoice choice = ChooseAppFolder(line.folder, exeDir, UserDataFolder());
    if (!choice.error.isEmpty()) {
        refuse(choice.error);
        return 1;
    }
    // Runs once the folder choice has succeeded and before the start-up, so the backgrounds are in
    // place when the application begins.
    SeedBackgrounds(choice.folder, ui::ShippedFolders(exeDir));
    return RunApplication(choice.folder);
}

} // namespace mimosa::app
