/*
 * Wraps ListLines for Qt views by pairing each change with the notification the view needs. Single
 * inserts and removals are announced row by row, and mark changes go out as dataChanged. Between
 * beginBulkAdd() and endBulkAdd() the lines change without such signals, because the model reset
 * around them makes the view read everything again.
 */
#include "list/ListModel.h"

#include "model/Cp932Qt.h"

namespace mimosa::list {

ListModel::ListModel(QObject* parent) : QAbstractListModel(parent) {}

// A flat list: rows exist only under the invalid root index.
int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_lines.size();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return model::cp932::toQString(m_lines.text(index.row()));
    case SlotRole:
        return m_lines.slot(index.row());
    default:
        return {};
    }
}

// The two bulk calls must come as a pair, as the reset begun here is finished only by
// endBulkAdd().
void ListModel::beginBulkAdd() {
    beginResetModel();
    m_bulk = true;
}

void ListModel::endBulkAdd() {
    m_bulk = false;
    endResetModel();
}

int ListModel::addRecord(const model::BukkenRecord& r, int slot) {
    if (m_bulk)
        return m_lines.addRecord(r, slot);
    // Qt wants the row number before the row exists, so the position is worked out first. add()
    // then searches the same unchanged order with the same text and arrives at the same place.
    std::string text = BuildListLine(r);
    const int at = m_lines.insertPosition(text);
    beginInsertRows(QModelIndex(), at, at);
    const int placed = m_lines.add(std::move(text), slot);
    endInsertRows();
    Q_ASSERT(placed == at);
    return placed;
}

void ListModel::remove(int i) {
    if (m_bulk) {
        m_lines.remove(i);
        return;
    }
    beginRemoveRows(QModelIndex(), i, i);
    m_lines.remove(i);
    endRemoveRows();
}

void ListModel::clear() {
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

void ListModel::rowChanged(int i) {
    if (m_bulk)
        return; // the view is told at the end
    const QModelIndex at = index(i);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

// One signal covers the whole range instead of one per line. An empty list has no first or last
// index to name, so nothing is sent.
void ListModel::allChanged() {
    if (!m_bulk && m_lines.size() > 0)
        emit dataChanged(index(0), index(m_lines.size() - 1), {Qt::DisplayRole});
}

void ListModel::markLine(int i) {
    if (m_lines.markLine(i))
        rowChanged(i);
}

void ListModel::unmarkLine(int i) {
    if (m_lines.unmarkLine(i))
        rowChanged(i);
}

void ListModel::toggleMark(int i) {
    // A toggle changes the text in every case, so unlike markLine() there is no result to test
    // before telling the view.
    m_lines.toggleMark(i);
    rowChanged(i);
}

void ListModel::markAll() {
    m_lines.markAll();
    allChanged();
}

void ListModel::clearMarks() {
    m_lines.clearMarks();
    allChanged();
}

void ListModel::invertMarks() {
    m_lines.invertMarks();
    allChanged();
}

} // namespace mimosa::list
