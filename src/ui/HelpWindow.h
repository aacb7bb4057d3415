#pragma once
// The user guide MMZ01.HTM (found as ShippedFile says) in a window of its own.
#include <QDialog>

class QTextBrowser;

namespace mimosa::ui {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Opens the guide modally over parent; while it is open a second request
    // only brings it to the front.
    static void Open(QWidget* parent);

    // The help window while one is open.
    static HelpWindow* Current();

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

} // namespace mimosa::ui
