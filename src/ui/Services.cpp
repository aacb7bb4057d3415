#include "ui/Services.h"

#include "model/AppState.h"
#include "ui/HelpWindow.h"
#include "ui/MessageBox.h"
#include "ui/ShippedFiles.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

namespace mimosa::ui {

void UseGreyWindow(QWidget* window) {
    const QColor lightGrey(192, 192, 192);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, lightGrey);
    pal.setColor(QPalette::Button, lightGrey);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
}

void CenterWindow(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2);
}

namespace {

SoundRecorder*& recorder() {
    static SoundRecorder* r = nullptr;
    return r;
}

void beep() {
    if (recorder())
        ++recorder()->beeps;
    else
        QApplication::beep();
}

bool hasOutputDevice() {
    if (recorder())
        return recorder()->hasOutputDevice;
    return !QMediaDevices::audioOutputs().isEmpty();
}

// Each sound lives until it has played (or failed to load), so sounds may
// overlap and the caller never waits.
bool startSound(const QString& path) {
    if (recorder()) {
        recorder()->played << path;
        return true;
    }
    auto* effect = new QSoundEffect(qApp);
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
    return true;
}

} // namespace

void SetSoundRecorder(SoundRecorder* r) {
    recorder() = r;
}

std::int16_t PlayWave(const QString& path, std::int16_t /*flags*/) {
    if (!hasOutputDevice()) {
        beep();
        return 0;
    }
    return startSound(path) ? 1 : 0;
}

void PlaySoundFile(std::string_view name) {
    const model::AppState& state = model::State();
    if (state.settings.SoundOn != 1)
        return;
    PlayWave(ShippedFile(QString::fromUtf8(name.data(), qsizetype(name.size()))), 1);
}

void OpenHelpWindow() {
    HelpWindow::Open(QApplication::activeWindow());
}

void ShowHelp() {
    PlaySoundFile("JAPYEAH.WAV");
    OpenHelpWindow();
}

void InstallHelpKey(QWidget* window) {
    // Two F1 shortcuts in one window would cancel each other out.
    const QString name = QStringLiteral("HelpKey");
    if (window->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName(name);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, [] { OpenHelpWindow(); });
}

QString ProductAddress() {
    return QStringLiteral("https://www.mimosa-card.example.jp/");
}

QString AboutText() {
    return QStringLiteral("%1 %2\n\n賃貸物件の店頭表示カード作成ソフト\n%3")
        .arg(QString::fromUtf8(model::AppTitle), QString::fromUtf8(model::AppVersion),
             ProductAddress());
}

void ShowAbout() {
    ShowMessage(AboutText(), Buttons::Ok, Answer::Ok, Icon::Information,
                QStringLiteral("Information"));
}

} // namespace mimosa::ui
