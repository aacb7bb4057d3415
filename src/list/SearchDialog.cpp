/*
 * Asks for a search string in a dialog of fixed size. The constructor builds the controls, wires
 * the buttons to accept and reject, and centres the window; text() then hands out what was typed.
 * It reads the edit box as it stands, after a cancel too, so the dialog's result has to be checked
 * first.
 */
#include "list/SearchDialog.h"

#include "list/BukkenListIds.h"
#include "ui/FontService.h"
#include "ui/Services.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mimosa::list {

SearchDialog::SearchDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(ids::SearchDialog));
    setWindowTitle(QStringLiteral("検索"));
    ui::UseGreyWindow(this);
    setFont(ui::MakeFont(QStringLiteral("ＭＳ ゴシック"), 10.5));
    m_text = new QLineEdit(text, this);
    m_text->setObjectName(QString::fromLatin1(ids::SearchText));
    // Room for 32 digits in the font set above; measured before setFont, the width would follow
    // another font.
    m_text->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 32);
    m_text->selectAll();
    auto* label = new QLabel(QStringLiteral("検索する文字(&N):"), this);
    label->setBuddy(m_text);
    auto* hint =
        new QLabel(QStringLiteral("コード・物件名・号室・所在地・最寄駅・備考から探します"), this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* find =
        buttons->addButton(QStringLiteral("検索(&F)"), QDialogButtonBox::AcceptRole);
    find->setObjectName(QString::fromLatin1(ids::SearchButton));
    find->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QString::fromLatin1(ids::CancelButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto enable = [find, this] { find->setEnabled(!m_text->text().isEmpty()); };
    connect(m_text, &QLineEdit::textChanged, this, enable);
    // The box got its text before the connection existed, so no signal reported it; without this
    // call an empty start would leave 検索 enabled. A single space counts as text.
    enable();

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::InstallHelpKey(this);
    adjustSize();
    ui::CenterWindow(this);
}

QString SearchDialog::text() const {
    return m_text->text();
}

} // namespace mimosa::list
