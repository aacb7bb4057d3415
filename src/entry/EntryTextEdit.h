#pragma once
// A multi-line box of the entry form: a limit in CP932 bytes (a line break
// counts two) for whatever the user types, pastes, drops or composes, and a
// cap on Enter: the key is refused once the text holds more than breakLimit
// CRs. The record bytes it was given come back unchanged while the user has
// not changed the box.
#include "entry/BoxText.h"

#include <QPlainTextEdit>

#include <string>
#include <string_view>

namespace mimosa::entry {

class EntryTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    EntryTextEdit(int byteLimit, int breakLimit, QWidget* parent = nullptr);

    void setBytes(std::string_view bytes);
    std::string bytes() const;

    int byteLimit() const { return m_byteLimit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Bytes left for an insertion that replaces the selection.
    int budget() const;
    void insertAdmitted(const QString& text);

    int m_byteLimit;
    int m_breakLimit;
    std::string m_original;
    QString m_shown;
};

} // namespace mimosa::entry
