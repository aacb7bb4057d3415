#include "ui/Services.h"

#include "model/AppState.h"
#include "ui/HelpWindow.h"
#include "ui/MessageBox.h"
#include "ui/ShippedFiles.h"

#include <QApplication>
#include <QAudioDevice>
#include <QEvent>
#include <QKeyEvent>
#include <QMargins>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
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

namespace {

bool framed(const QWidget* w) {
    return w->frameGeometry().size() != w->size();
}

QMargins frameOf(const QWidget* w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The last frame the window manager was seen to put around a window.
QMargins& lastFrame() {
    static QMargins frame;
    return frame;
}

// The frame a window will get: its own once it has one, else that of a
// window already framed (one program's windows share their decoration).
QMargins expectedFrame(const QWidget* window) {
    if (window->isVisible() && framed(window))
        return frameOf(window);
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isWindow() && top->isVisible() && framed(top))
            return frameOf(top);
    return lastFrame();
}

// Places the outer frame in the middle of the screen; move() places a
// window by its frame.
void centre(QWidget* window, const QMargins& frame) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->size().grownBy(frame);
    window->move(area.left() + (area.width() - outer.width()) / 2,
                 area.top() + (area.height() - outer.height()) / 2);
}

// The frame is added only once the window is on screen; if it differs from
// the one expected, the window is centred again as soon as it is known.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget* window, const QMargins& expected)
        : QObject(window), m_expected(expected) {
        setObjectName(QStringLiteral("CentreWhenFramed"));
        window->installEventFilter(this);
    }
    void expect(const QMargins& frame) { m_expected = frame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Show) &&
            window->isVisible() && framed(window)) {
            const QMargins frame = frameOf(window);
            lastFrame() = frame;
            window->removeEventFilter(this);
            setObjectName(QString()); // a later call starts afresh
            deleteLater();
            if (frame != m_expected)
                centre(window, frame);
        }
        return false;
    }

private:
    QMargins m_expected;
};

} // namespace

void CenterWindow(QWidget* window) {
    const QMargins frame = expectedFrame(window);
    centre(window, frame);
    if (window->isVisible() && framed(window))
        return;
    auto* pending = window->findChild<CentreWhenFramed*>(QStringLiteral("CentreWhenFramed"),
                                                         Qt::FindDirectChildrenOnly);
    if (pending)
        pending->expect(frame);
    else
        new CentreWhenFramed(window, frame);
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

bool EnterPressesFocusedButton(QWidget* window, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(window->focusWidget()))
        if (button->isEnabled() && button->isVisible())
            button->click();
    event->accept();
    return true;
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
