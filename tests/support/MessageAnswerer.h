#pragma once
// Answers every message box instead of a window, and keeps what each said.
// OK boxes are closed. Questions take the scripted answers in turn; once the
// script is used up they get the fallback (a box's own default button unless
// another is given), and each of those is counted, so a test can tell a
// question it did not expect.
//
//     test::MessageAnswerer boxes;
//     boxes.answer(ui::Answer::Yes);
//     click(window, list::ids::PrintMarked);
//     QCOMPARE(boxes.texts(), QStringList{QStringLiteral("一括印刷を開始します")});
#include "ui/MessageBox.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <optional>

namespace mimosa::test {

class MessageAnswerer {
public:
    explicit MessageAnswerer(std::optional<ui::Answer> fallback = std::nullopt);
    // The real boxes again.
    ~MessageAnswerer();
    MessageAnswerer(const MessageAnswerer&) = delete;
    MessageAnswerer& operator=(const MessageAnswerer&) = delete;

    // The answer to the next question.
    void answer(ui::Answer a) { m_script.push_back(a); }
    // Forgets the boxes seen and the answers not yet given.
    void clear();
    QStringList texts() const;

    QList<ui::MessageRecord> seen;
    // Questions answered by the fallback.
    int unscripted = 0;

private:
    std::optional<ui::Answer> m_fallback;
    std::deque<ui::Answer> m_script;
};

} // namespace mimosa::test
