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
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == Answer::No ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

} // namespace mimosa::ui
