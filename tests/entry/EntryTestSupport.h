#pragma once
// What the entry tests share: a card composer that records instead of
// printing, and ways to type as a user does (keys, input-method commits,
// pastes).
#include "entry/ItemInput.h"
#include "model/Cp932Qt.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include <string>
#include <vector>

namespace mimosa::test {

struct ComposeCall {
    card::CardMode mode;
    model::BukkenRecord record;
};

struct Composer {
    std::vector<ComposeCall> calls;
    void install() {
        entry::SetCardComposer([this](card::CardMode mode, const model::BukkenRecord& r) {
            calls.push_back({mode, r});
        });
    }
};

inline std::string sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// Keys carrying any text, one character each, as a keyboard delivers them.
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// What a Japanese input method sends when the user confirms a conversion.
inline void commitIme(QWidget* w, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

inline void paste(QWidget* w, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

inline void selectAllIn(QWidget* w) {
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
}

} // namespace mimosa::test
