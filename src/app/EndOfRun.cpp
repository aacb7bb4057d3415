#include "app/EndOfRun.h"

#include "list/BukkenList.h"
#include "model/AppState.h"
#include "model/StoredFiles.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace mimosa::app {

namespace {

enum class Stage { Idle, Starting, Running, Ending };
Stage g_stage = Stage::Idle;

int g_pipe[2] = {-1, -1};
constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previous[EndSignals.size()];

void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    (void)!::write(g_pipe[1], &byte, 1);
    errno = saved;
}

struct Failures {
    QString lost; // changes that only memory holds
    QString kept; // the file holds what memory holds anyway
    bool firstKept = false;
};

// Both saves, in the order of the end sequence.
Failures saveBoth() {
    Failures f;
    for (model::StoredFile file : {model::StoredFile::PropertyList, model::StoredFile::Settings}) {
        const model::SaveOutcome saved = model::SaveStoredFile(file);
        if (saved.result)
            continue;
        const QString text = QString::fromStdString(model::SaveFailureText(file, saved.result));
        QString& into = model::FileHoldsMemory(file) ? f.kept : f.lost;
        into += (into.isEmpty() ? QString() : QString::fromLatin1(model::ParaBreak)) + text;
        if (&into == &f.kept)
            f.firstKept = f.firstKept || saved.firstFailure;
    }
    return f;
}

void toStandardError(const QString& text) {
    std::fprintf(stderr, "mimosacard: %s\n", text.toUtf8().constData());
}

// True for 戻る.
bool askToStay(const QString& lost) {
    const QString nl = QString::fromLatin1(model::NewLine);
    const QString text =
        lost + QString::fromLatin1(model::ParaBreak) +
        QStringLiteral("このまま終了すると、保存できなかった変更は失われます。") + nl +
        QStringLiteral("「戻る」で元の画面に戻り、フォルダを直してからもう一度終了して下さい。") +
        nl + QStringLiteral("「終了」を押すと、保存せずに終了します。");
    return ui::ShowMessage(text, ui::Buttons::BackOrEnd, ui::Answer::Back, ui::Icon::Exclamation) ==
           ui::Answer::Back;
}

// The end of a run nobody asked for (the toolkit quitting, exit()): the
// state is whole between two events, so both files are saved as they stand.
// True when the run was under way.
bool saveWhatIsUnderWay() {
    if (g_stage != Stage::Running)
        return false;
    g_stage = Stage::Ending;
    const Failures f = saveBoth();
    if (!f.lost.isEmpty())
        toStandardError(f.lost);
    return true;
}

// exit() ends the process from wherever it is called; Qt's xcb plugin calls
// it when the display goes away. Once the files are saved the process ends
// at once: the rest of the teardown would race the toolkit's threads, which
// still wait on the lost display.
void lastChance(int status, void*) {
    if (!saveWhatIsUnderWay())
        return;
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace

EndOfRun::EndOfRun() {
    model::State(); // built before the exit handler is registered, so it outlives it
    static const bool registered = ::on_exit(lastChance, nullptr) == 0;
    (void)registered;
    g_stage = Stage::Starting;

    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &EndOfRun::onSignal);
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < EndSignals.size(); ++i)
            ::sigaction(EndSignals[i], &action, &g_previous[i]);
    }

    m_closer = new QTimer(this);
    m_closer->setInterval(20);
    connect(m_closer, &QTimer::timeout, this, &EndOfRun::closeTopWindow);

    qApp->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        connect(gui, &QGuiApplication::commitDataRequest, this, &EndOfRun::commitData,
                Qt::DirectConnection);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { saveWhatIsUnderWay(); });
}

EndOfRun::~EndOfRun() {
    g_stage = Stage::Idle;
    qApp->removeEventFilter(this);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setQuitOnLastWindowClosed(m_quitOnLastWindowClosed);
    if (m_notifier) {
        for (std::size_t i = 0; i < EndSignals.size(); ++i)
            ::sigaction(EndSignals[i], &g_previous[i], nullptr);
        delete m_notifier;
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}

void EndOfRun::setRunning() {
    g_stage = Stage::Running;
}

void EndOfRun::request() {
    if (m_requested)
        return;
    m_requested = true;
    closeTopWindow();
    m_closer->start();
}

bool EndOfRun::runEndSequence() {
    g_stage = Stage::Ending;
    const Failures f = saveBoth();
    if (!f.lost.isEmpty()) {
        if (m_requested) {
            toStandardError(f.lost);
        } else if (askToStay(f.lost)) {
            g_stage = Stage::Running;
            return false;
        }
    } else if (f.firstKept) {
        // Nothing is lost, but the save failed all the same.
        if (m_requested)
            toStandardError(f.kept);
        else
            ui::ShowMessage(f.kept, ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
    }
    return true;
}

bool EndOfRun::eventFilter(QObject* watched, QEvent* event) {
    // Quit would leave every window's own loop at once, half way through
    // whatever it was doing; the windows close one by one instead.
    if (watched == qApp && event->type() == QEvent::Quit) {
        request();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void EndOfRun::onSignal() {
    char buf[64];
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    request();
}

void EndOfRun::commitData(QSessionManager& manager) {
    if (g_stage != Stage::Running)
        return;
    const Failures f = saveBoth();
    if (f.lost.isEmpty())
        return;
    if (manager.allowsInteraction()) {
        if (askToStay(f.lost))
            manager.cancel();
        manager.release();
    } else {
        toStandardError(f.lost);
    }
}

void EndOfRun::closeTopWindow() {
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        return;
    // A run over the marked properties stops as by 中止 first; its window
    // closes once the run is over.
    if (auto* list = qobject_cast<list::BukkenList*>(top); list && list->stopRun())
        return;
    top->close();
}

} // namespace mimosa::app
