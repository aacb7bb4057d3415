#pragma once
// Every way a run can end becomes the one end sequence, run once: 終了 and
// the close box (the main window closes), SIGTERM, SIGINT and SIGHUP, the
// session manager's quit, and the display going away.
//   - A signal is written to a pipe by its handler and read by the event
//     loop; a session manager's quit arrives as a Quit event. Either closes
//     the open windows from the top, each as its close box would (the entry
//     form as ｷｬﾝｾﾙ, a question as No; a run over the marked properties is
//     stopped as by 中止 first), until the main window closes and the
//     start-up sequence runs the end sequence, without questions.
//   - The session manager's save request saves both files at once, and asks
//     whether to stay when changes would be lost.
//   - When the X connection breaks, Qt's xcb plugin ends the process with
//     exit(1) from inside the event loop. Every change is on disk already;
//     an exit handler still saves both files, without a window, when the run
//     was under way and its end sequence had not begun.
#include <QObject>

class QSessionManager;
class QSocketNotifier;
class QTimer;

namespace mimosa::app {

class EndOfRun : public QObject {
    Q_OBJECT
public:
    // Takes over SIGTERM, SIGINT and SIGHUP until destroyed.
    EndOfRun();
    ~EndOfRun() override;

    // The files are loaded: from here on any end saves them.
    void setRunning();

    // An end from outside is under way: no window is to be opened again.
    bool requested() const { return m_requested; }
    void request();

    // BUKKEN.DAT, then MMZ01.INI. When a save fails and changes would be
    // lost, the user may choose 戻る (false: the run goes on) or 終了; after
    // an end from outside nobody is asked and the failure goes to the
    // standard error. True when the run may end.
    bool runEndSequence();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSignal();
    void commitData(QSessionManager& manager);
    void closeTopWindow();

    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_closer = nullptr;
    bool m_requested = false;
    bool m_quitOnLastWindowClosed = true;
};

} // namespace mimosa::app
