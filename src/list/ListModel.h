#pragma once
// The list lines as the list view shows them; every change goes through here
// so the view follows it.
#include "list/ListLines.h"

#include <QAbstractListModel>

namespace mimosa::list {

class ListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int SlotRole = Qt::UserRole;

    explicit ListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const ListLines& lines() const { return m_lines; }

    // Many changes in a row (loading the file, an import): the view is told
    // once, at the end.
    void beginBulkAdd();
    void endBulkAdd();

    int addRecord(const model::BukkenRecord& r, int slot);
    void remove(int i);
    void clear();

    void markLine(int i);
    void unmarkLine(int i);
    void toggleMark(int i);
    void markAll();
    void clearMarks();
    void invertMarks();

private:
    void rowChanged(int i);
    void allChanged();

    ListLines m_lines;
    bool m_bulk = false;
};

} // namespace mimosa::list
