#pragma once
// Helpers for driving modal windows from a test: a modal window blocks the
// test's call, so the test arranges beforehand what to do once it appears.
#include "app/MessageBox.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mimosa::test {

// The first visible top-level window with that object name, or nullptr.
inline QWidget* VisibleWindow(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

// Runs act with the window named objectName once it is visible (polling the
// event loop that the modal window runs). Gives up after timeoutMs.
inline void WhenShown(const QString& objectName, std::function<void(QWidget*)> act,
                      int timeoutMs = 20000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        *waited += 10;
        if (QWidget* w = VisibleWindow(objectName)) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Answers every message box with its default button and keeps what it saw.
struct MessageLog {
    QList<app::MessageRecord> boxes;
    MessageLog() {
        app::SetMessageResponder([this](const app::MessageRecord& r) {
            boxes << r;
            return r.defaultButton;
        });
    }
    ~MessageLog() { app::SetMessageResponder({}); }
    QStringList texts() const {
        QStringList t;
        for (const auto& b : boxes)
            t << b.text;
        return t;
    }
};

} // namespace mimosa::test
