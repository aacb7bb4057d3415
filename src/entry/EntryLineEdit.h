#pragma once
// A single-line box of the entry form. Its limit is in CP932 bytes, counted
// as the user types, pastes or composes; text set by the program is not cut.
// The record bytes it was given come back unchanged while the user has not
// changed the box, even where they are not valid CP932.
#include "entry/BoxText.h"

#include <QLineEdit>

#include <string>
#include <string_view>

namespace mimosa::entry {

class EntryLineEdit : public QLineEdit {
    Q_OBJECT
public:
    EntryLineEdit(int byteLimit, BoxKind kind, QWidget* parent = nullptr);

    // Typed a-z become A-Z (text that is pasted is not converted).
    void setUpperCaseKeys(bool on) { m_upperCaseKeys = on; }

    void setBytes(std::string_view bytes);
    std::string bytes() const;

    // Commas the box takes beside its byte limit (GroupingCommas of a number
    // box of the form; none unless set).
    void setFreeCommas(int commas) { m_freeCommas = commas; }

    int byteLimit() const { return m_byteLimit; }
    int freeCommas() const { return m_freeCommas; }
    BoxKind kind() const { return m_kind; }

    // The text before the edit being validated, and whether the program is
    // setting the text (then nothing is refused).
    const QString& previousText() const { return m_previous; }
    bool settingText() const { return m_setting; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_byteLimit;
    BoxKind m_kind;
    int m_freeCommas = 0;
    bool m_upperCaseKeys = false;
    bool m_setting = false;
    QString m_previous;
    std::string m_original;
    QString m_shown;
};

} // namespace mimosa::entry
