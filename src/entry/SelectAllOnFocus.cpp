#include "entry/SelectAllOnFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace mimosa::entry {

void SelectAllOnFocus(QWidget* control) {
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setSelection(0, static_cast<int>(box->text().size()));
}

namespace {
class SelectAllFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            auto* w = static_cast<QWidget*>(watched);
            // After the box's own focus handling, which may move the cursor.
            QTimer::singleShot(0, w, [w] { SelectAllOnFocus(w); });
        }
        return false;
    }
};
} // namespace

void InstallSelectAllOnFocus(QWidget* control) {
    control->installEventFilter(new SelectAllFilter(control));
}

} // namespace mimosa::entry
