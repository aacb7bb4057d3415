#pragma once
// Every message box of the program goes through ShowMessage, titled
// "ミモザカード" unless a title is given, showing its text as plain text (a
// building name may hold "<b>"). F1 opens the help there too. Tests answer
// boxes through SetMessageResponder instead of a real window.
#include <QString>

#include <functional>

class QWidget;

namespace mimosa::ui {

// BackOrEnd: "戻る" (Answer::Back, also Escape) or "終了" (Answer::End).
enum class Buttons { Ok, YesNo, BackOrEnd };
enum class Answer { Ok, Yes, No, Back, End };
enum class Icon { None, Exclamation, Information };

struct MessageRecord {
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok;
    Icon icon = Icon::None;
};

Answer ShowMessage(const QString& text, Buttons buttons = Buttons::Ok,
                   Answer defaultButton = Answer::Ok, Icon icon = Icon::None,
                   const QString& title = QString());

// The text with each CR LF and each lone CR (of a CR CR LF paragraph break)
// as one line end, the way a window shows it.
QString ShownLines(QString text);

// Yes/No question; true for Yes.
inline bool AskYesNo(const QString& text, Answer defaultButton) {
    return ShowMessage(text, Buttons::YesNo, defaultButton) == Answer::Yes;
}

// With a responder set, no window opens: the responder sees each box and
// gives the answer. An empty function restores the real boxes.
using MessageResponder = std::function<Answer(const MessageRecord&)>;
void SetMessageResponder(MessageResponder responder);

} // namespace mimosa::ui
