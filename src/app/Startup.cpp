/*
 * Carries the program from its application folder to the exit code. RunApplication resets the
 * shared model state, stores AppPath in it and connects the model's hooks to the UI, so that later
 * steps can find their files and report to the user. The lock comes next, then the folder checks,
 * and just after those the clean-up and the loading. A lock or folder problem ends the run, while
 * a report from LoadSettings is shown and the run goes on. The main window then alternates with
 * the end sequence until that sequence lets the program stop.
 */
#include "app/Startup.h"

#include "app/EndOfRun.h"
#include "app/MainWindow.h"
#include "list/ListWindowHost.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/Hooks.h"
#include "model/InstanceLock.h"
#include "model/Leftovers.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"
#include "model/StoredFiles.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/Services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>

namespace mimosa::app {

void InitEnvironment(const QString& appDir) {
    QString dir = QDir::fromNativeSeparators(appDir);
    // "/home/a//" is cut to "/home/a" before the slash is put back. Stopping at one character
    // keeps the root "/" whole.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    model::State().AppPath = model::WithTrailingSlash(QFile::encodeName(dir).toStdString());
}

void InstallModelHooks() {
    model::Hooks& hooks = model::GetHooks();
    // Notices arrive as UTF-8 but face names as CP932, hence the different conversions. The size
    // is passed because a string_view need not end in a null.
    hooks.notice = [](std::string_view text) {
        ui::ShowMessage(QString::fromUtf8(text.data(), qsizetype(text.size())));
    };
    hooks.playSound = [](std::string_view name) { ui::PlaySoundFile(name); };
    hooks.faceInstalled = [](std::string_view face) {
        return ui::FaceInstalled(model::cp932::toQString(face));
    };
}

void InstallTranslations() {
    // PrepareApplication may run more than once, and a second pass would install the same
    // translators again.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_ja", "qtmultimedia_ja"}) {
        // installTranslator does not take ownership, so the application object is made the parent
        // and keeps the translator alive. One that fails to load is deleted at once.
        auto* translator = new QTranslator(qApp);
        if (translator->load(QString::fromLatin1(name), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

void PrepareApplication() {
    InstallTranslations();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mimosa/Image1.png")));
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MIMOSA_APP_ID));
}

namespace {

QString nl() {
    return QString::fromLatin1(model::NewLine);
}

void refuse(const QString& text) {
    ui::ShowMessage(text, ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
}

QString reasonLine(int errorNumber) {
    return QStringLiteral("理由: ") + QString::fromStdString(model::ReasonText(errorNumber));
}

void refuseFolder(const std::string& folder, int errorNumber) {
    refuse(
        QStringLiteral("このフォルダには書き込めないため、起動できません。") + nl() +
        QString::fromStdString(folder) + nl() + reasonLine(errorNumber) +
        QString::fromLatin1(model::ParaBreak) +
        QStringLiteral("フォルダに書き込めるようにするか、書き込めるフォルダで起動して下さい。"));
}

// The checks before anything is read: the folder takes new files, and the
// two data files are regular files (or not there yet).
bool folderUsable(const std::string& folder) {
    if (const model::WriteResult probe = model::ProbeFolderWritable(folder); !probe) {
        refuseFolder(folder, probe.errorNumber);
        return false;
    }
    for (const std::string& path : {model::PropertyFilePath(), model::SettingsFilePath()}) {
        if (model::ExistsButIsNotARegularFile(path)) {
            refuse(QStringLiteral("次のファイルが通常のファイルではないため、起動できません。") +
                   nl() + QString::fromStdString(path) + QString::fromLatin1(model::ParaBreak) +
                   QStringLiteral("フォルダ、デバイス、FIFO などは読み込みも置き換えもしません。") +
                   nl() +
                   QStringLiteral("取り除くか、通常のファイルに置き換えてから起動して下さい。"));
            return false;
        }
    }
    return true;
}

} // namespace

int RunApplication(const QString& appDir) {
    PrepareApplication();

    // Must come before InitEnvironment, which writes AppPath into this state.
    model::ResetState();
    InitEnvironment(appDir);
    InstallModelHooks();
    const std::string folder = model::State().AppPath;

    // A kernel lock: only a living process holds it.
    model::InstanceLock lock;
    // The lock object stays in scope until the function returns, so it also spans the end sequence
    // below.
    switch (lock.acquire(folder + LockFileName)) {
    case model::InstanceLock::Outcome::Held:
        break;
    case model::InstanceLock::Outcome::Busy:
        ui::ShowMessage(QStringLiteral("既に実行しています"), ui::Buttons::Ok, ui::Answer::Ok,
                        ui::Icon::Exclamation);
        // Exit code 0, unlike the refusals below, which give 1.
        return 0;
    case model::InstanceLock::Outcome::CannotLock: {
        const int err = lock.errorNumber();
        // No permission, a read-only file system, a full disk or a used-up quota concern the
        // folder, so they get the folder's message; other errors get the lock file's.
        if (err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT) {
            refuseFolder(folder, err);
        } else {
            // Without the lock a second copy could not be kept away.
            refuse(QStringLiteral("ロックファイルを作れないため、起動できません。") + nl() +
                   QString::fromStdString(folder + LockFileName) + nl() + reasonLine(err) +
                   QString::fromLatin1(model::ParaBreak) +
                   QStringLiteral("同じフォルダで二つ目のプログラムが動かないようにするための"
                                  "ファイルです。ロックの使えるフォルダで起動して下さい。"));
        }
        return 1;
    }
    }
    // Checked before the clean-up and LoadSettings, so nothing is removed or loaded in a folder
    // that is refused.
    if (!folderUsable(folder))
        return 1;
    model::RemoveLeftovers(folder);

    EndOfRun end;
    if (const std::string report = model::LoadSettings(); !report.empty())
        refuse(QString::fromStdString(report));
    // The export folder gets the same clean-up (it is the application
    // folder unless set otherwise).
    const std::string exportFolder = model::cp932::toUtf8(model::State().settings.ExportPath);
    // ExportPath is known only once the settings are loaded, hence a second pass here; it is
    // skipped when both paths are the same text.
    if (exportFolder != folder)
        model::RemoveLeftovers(exportFolder);
    list::LoadListWindow();
    end.setRunning();

    // Each round makes a new MainWindow, unless the end has been requested already, in which case
    // the end sequence runs straight away. When that returns false the loop starts over.
    for (;;) {
        if (!end.requested()) {
            MainWindow window;
            window.exec();
        }
        if (end.runEndSequence())
            break;
    }
    list::UnloadListWindow();
    return 0;
}

} // namespace mimosa::app
