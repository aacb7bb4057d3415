#include "ui/MessageBox.h"

#include "model/AppState.h"
#include "ui/Services.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace mimosa::ui {

namespace {
MessageResponder& responder() {
    static MessageResponder r;
    return r;
}

// Room the window frame takes beside the title: the icon and the frame's
// buttons.
constexpr int TitleBarExtra = 140;

// A short message makes a narrow box, and the frame then cuts its title
// ("ミモ…ード"); the box is kept wide enough for the whole title.
void fitTitle(QMessageBox& box) {
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarExtra;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

QString ShownLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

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
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(rec.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(ShownLines(text));
    InstallHelpKey(&box);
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
    fitTitle(box);
    if (buttons == Buttons::Ok) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return Answer::Ok;
    }
    // Two buttons: the first is the answer that goes ahead, the second the
    // one that changes nothing, which Escape also gives.
    struct Pair {
        const char* go;
        QMessageBox::ButtonRole goRole;
        Answer goAnswer;
        const char* stay;
        QMessageBox::ButtonRole stayRole;
        Answer stayAnswer;
    };
    const Pair pair = buttons == Buttons::BackOrEnd
                          ? Pair{"終了(&E)", QMessageBox::AcceptRole, Answer::End,
                                 "戻る(&B)", QMessageBox::RejectRole, Answer::Back}
                          : Pair{"はい(&Y)",   QMessageBox::YesRole, Answer::Yes,
                                 "いいえ(&N)", QMessageBox::NoRole,  Answer::No};
    QPushButton* go = box.addButton(QString::fromUtf8(pair.go), pair.goRole);
    QPushButton* stay = box.addButton(QString::fromUtf8(pair.stay), pair.stayRole);
    box.setDefaultButton(defaultButton == pair.stayAnswer ? stay : go);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == go ? pair.goAnswer : pair.stayAnswer;
}

} // namespace mimosa::ui
