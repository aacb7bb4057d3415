#pragma once
// A typing limit for a text box that, unlike QLineEdit::setMaxLength, leaves
// longer texts set by the program alone: typing or pasting that would make
// the text longer than the limit is refused; deleting is always allowed.
#include <QObject>
#include <QString>

class QLineEdit;

namespace mimosa::settings {

class TypedLengthLimit : public QObject {
    Q_OBJECT
public:
    TypedLengthLimit(QLineEdit* box, int maxLength);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkEdit(const QString& text);

    QLineEdit* m_box;
    int m_maxLength;
    QString m_before;
    int m_cursorBefore = 0;
};

} // namespace mimosa::settings
