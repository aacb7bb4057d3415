#pragma once
// The small dialog of 検索: one text box, 検索 and キャンセル.
#include <QDialog>

class QLineEdit;

namespace mimosa::list {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // Starts with the text of the last search, selected.
    explicit SearchDialog(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLineEdit* m_text = nullptr;
};

} // namespace mimosa::list
