#pragma once
// A single-selection list view that reports every mouse press after the press
// has selected the line under the pointer. As in a list box, a selection once
// made stays: a press below the last line or a Ctrl+click keeps it. Only the
// left button selects.
#include <QListView>

namespace mimosa::list {

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

signals:
    // pos is in the list's own coordinates (frame included, as its width is).
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

} // namespace mimosa::list
