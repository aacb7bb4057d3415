/*
 * Snapshots the box's text and cursor before an event that may edit it, then puts them back from
 * textEdited if the result is too long. The filter returns false so the box still handles the
 * event.
 */
#include "settings/TypedLengthLimit.h"

#include <QEvent>
#include <QLineEdit>

namespace mimosa::settings {

TypedLengthLimit::TypedLengthLimit(QLineEdit* box, int maxLength)
    : QObject(box), m_box(box), m_maxLength(maxLength) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, &TypedLengthLimit::checkEdit);
}

bool TypedLengthLimit::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        // Every user edit starts with one of these; remember the text before it.
        m_before = m_box->text();
        m_cursorBefore = m_box->cursorPosition();
        break;
    default:
        break;
    }
    return false;
}

void TypedLengthLimit::checkEdit(const QString& text) {
    // With a limit of 5 and 8 characters loaded, deleting down to 7 passes, but replacing one
    // character is undone.
    if (text.size() <= m_maxLength || text.size() < m_before.size())
        return;
    m_box->setText(m_before);
    m_box->setCursorPosition(m_cursorBefore);
}

} // namespace mimosa::settings
