/*
 * Asks the user a question or shows a notice and returns the answer. ShowMessage first packs its
 * arguments into a MessageRecord; an installed responder gets that record and decides the answer,
 * and a QMessageBox is built just when there is none. The responder sits in one function-local
 * static that both public functions share.
 */
#include "app/MessageBox.h"

#include "model/AppState.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace mimosa::app {

namespace {
MessageResponder& responder() {
    static MessageResponder r;
    return r;
}
} // namespace

void SetMessageResponder(MessageResponder r) {
    responder() = std::move(r);
}

Answer ShowMessage(const QString& text, Buttons buttons, Answer defaultButton, Icon icon,
                   const QString& title) {
    MessageRecord rec{title.isEmpty() ? QString::fromUtf8(model::AppTitle) : title, text, buttons,
                      defaultButton, icon};
    if (responder())
        return responder()(rec);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(rec.title);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    // However this box is closed, the answer is Ok; defaultButton plays no part.
    if (buttons == Buttons::Ok) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return Answer::Ok;
    }
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == Answer::No ? no : yes);
    // Escape and the close box count as No.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

} // namespace mimosa::app
