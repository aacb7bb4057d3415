#include "entry/SelectAllOnFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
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
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Coming back from another window or a context menu (whose Paste
            // would then replace everything) is not entering the box.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            SelectAllOnFocus(w);
            // A click that gave the focus places the cursor after this
            // event; select again once the press is handled.
            if (reason == Qt::MouseFocusReason) {
                QPointer<QWidget> guard(w);
                QTimer::singleShot(0, w, [guard] {
                    if (guard && guard->hasFocus())
                        SelectAllOnFocus(guard);
                });
            }
        }
        return false;
    }
};
} // namespace

void InstallSelectAllOnFocus(QWidget* control) {
    control->installEventFilter(new SelectAllFilter(control));
}

} // namespace mimosa::entry
