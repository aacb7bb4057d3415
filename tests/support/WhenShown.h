#pragma once
// Helpers for driving modal windows from a test: a modal window blocks the
// test's call, so the test arranges beforehand what to do once it appears.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace mimosa::test {

// The first visible top-level window with that object name, or nullptr.
inline QWidget* VisibleWindow(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

// Runs act with the window named objectName once it is visible (polling the
// event loop that the modal window runs). The watch ends when the returned
// timer goes out of scope, after act has run or after timeoutMs.
[[nodiscard]] inline std::unique_ptr<QTimer>
WhenShown(const QString& objectName, std::function<void(QWidget*)> act, int timeoutMs = 20000) {
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    auto waited = std::make_shared<int>(0);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [=] {
        *waited += 10;
        if (QWidget* w = VisibleWindow(objectName)) {
            t->stop();
            act(w);
        } else if (*waited > timeoutMs) {
            t->stop();
        }
    });
    t->start();
    return timer;
}

} // namespace mimosa::test
