/*
 * Keeps a multi-line box within its byte limit by sending typed keys, Enter, pastes and drops
 * through insertAdmitted, which inserts what AdmitText lets through for the current budget.
 * Input-method commits are fitted to the same budget but delivered by the base class. setBytes and
 * bytes form a round trip: the bytes given are kept beside the text they produced, and are
 * converted anew only once that text differs.
 */
#include "entry/EntryTextEdit.h"

#include "entry/TextFunctions.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace mimosa::entry {

EntryTextEdit::EntryTextEdit(int byteLimit, int breakLimit, QWidget* parent)
    : QPlainTextEdit(parent), m_byteLimit(byteLimit), m_breakLimit(breakLimit) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void EntryTextEdit::setBytes(std::string_view bytes) {
    m_original.assign(bytes);
    setPlainText(ToBoxText(bytes, BoxKind::MultiLine));
    // Read back from the widget, so that bytes() compares two texts that went through the same
    // document conversion.
    m_shown = toPlainText();
    moveCursor(QTextCursor::Start);
}

std::string EntryTextEdit::bytes() const {
    const QString now = toPlainText();
    if (now == m_shown)
        return m_original;
    return FromBoxText(now, BoxKind::MultiLine);
}

int EntryTextEdit::budget() const {
    // selectedText() marks line ends with Unicode separators; as newlines they count the same as
    // in toPlainText(). With a limit of 100, 98 bytes present and 10 selected, 12 are left.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    selected.replace(QChar::LineSeparator, QChar(u'\n'));
    return m_byteLimit - ByteLength(toPlainText(), BoxKind::MultiLine) +
           ByteLength(selected, BoxKind::MultiLine);
}

void EntryTextEdit::insertAdmitted(const QString& text) {
    const QString admitted = AdmitText(text, BoxKind::MultiLine, budget());
    if (admitted.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(admitted);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void EntryTextEdit::keyPressEvent(QKeyEvent* event) {
    const auto mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With a breakLimit of 2, Enter still works at two breaks and is refused at three. Pasted
        // breaks meet only the byte limit.
        if (CountLineBreaks(bytes()) <= m_breakLimit)
            insertAdmitted(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString t = event->text();
    if (!mods && !t.isEmpty() && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7F) {
        insertAdmitted(t);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EntryTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString admitted = AdmitText(commit, BoxKind::MultiLine, budget());
    if (admitted == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The event is rebuilt with the shortened commit, keeping the preedit text and replacement
    // range so the composition goes on normally.
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
}

void EntryTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText())
        insertAdmitted(source->text());
}

} // namespace mimosa::entry
