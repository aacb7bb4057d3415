#include "app/Startup.h"

#include "app/MainWindow.h"
#include "list/ListWindowHost.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/Hooks.h"
#include "model/SettingsFile.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/Services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLockFile>
#include <QTranslator>

namespace mimosa::app {

void InitEnvironment(const QString& appDir) {
    QString dir = QDir::fromNativeSeparators(appDir);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    model::State().AppPath = model::WithTrailingSlash(QFile::encodeName(dir).toStdString());
}

void InstallModelHooks() {
    model::Hooks& hooks = model::GetHooks();
    hooks.notice = [](std::string_view text) {
        ui::ShowMessage(QString::fromUtf8(text.data(), qsizetype(text.size())));
    };
    hooks.playSound = [](std::string_view name) { ui::PlaySoundFile(name); };
    hooks.faceInstalled = [](std::string_view face) {
        return ui::FaceInstalled(model::cp932::toQString(face));
    };
}

void InstallTranslations() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_ja", "qtmultimedia_ja"}) {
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

int RunApplication(const QString& appDir) {
    PrepareApplication();

    // A lock whose process has died is stale and taken over; a live one is
    // never stale, however old.
    QLockFile lock(QDir(appDir).filePath(QString::fromLatin1(LockFileName)));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        ui::ShowMessage(QStringLiteral("既に実行しています"), ui::Buttons::Ok, ui::Answer::Ok,
                        ui::Icon::Exclamation);
        return 0;
    }
    // Any other lock failure (a read-only folder) cannot mean a second
    // instance: run, even though nothing will be saved.

    model::ResetState();
    InitEnvironment(appDir);
    InstallModelHooks();
    model::LoadSettings();
    list::LoadListWindow();
    {
        MainWindow window;
        window.exec();
    }
    list::UnloadListWindow();
    model::SaveSettings();
    return 0;
}

} // namespace mimosa::app
