#include "list/ListBox.h"

#include <QMouseEvent>

namespace mimosa::list {

ListBox::ListBox(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool onLine = indexAt(at).isValid();
    if (onLine)
        QListView::mousePressEvent(event);
    else
        event->accept();
    emit mousePressed(event->button(), event->buttons(), viewport()->mapTo(this, at), onLine);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
    return (flags & QItemSelectionModel::Deselect) ? QItemSelectionModel::ClearAndSelect : flags;
}

} // namespace mimosa::list
