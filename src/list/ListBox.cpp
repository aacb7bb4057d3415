/*
 * Filters mouse input before QListView sees it and adjusts the selection flags Qt derives from it.
 * Presses the base class may not act on are accepted here, yet still end in the mousePressed
 * signal.
 */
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
    // Only the left button selects; the others leave the list as it is.
    if (indexAt(at).isValid() && event->button() == Qt::LeftButton)
        QListView::mousePressEvent(event);
    else
        event->accept();
    // Emitted after the base class has run, so a receiver finds the new selection in place. The
    // event position is relative to the viewport, and mapTo adds the frame offset.
    emit mousePressed(event->button(), event->buttons(), viewport()->mapTo(this, at));
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click of another button is one more press of it.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

// Qt asks this what a click or key does to the selection. Ctrl+click on the selected line yields
// Deselect, which becomes ClearAndSelect so the line stays selected.
QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
    return (flags & QItemSelectionModel::Deselect) ? QItemSelectionModel::ClearAndSelect : flags;
}

} // namespace mimosa::list
