/*
 * Shows the shipped guide in a text browser with contents, back and close buttons. Open keeps at
 * most one window through a shared guarded pointer, which Current also reads. The constructor
 * loads the guide, or puts a message with the expected path in its place when the file does not
 * exist.
 */
#include "ui/HelpWindow.h"

#include "model/AppState.h"
#include "ui/Services.h"
#include "ui/ShippedFiles.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace mimosa::ui {

namespace {
// QPointer resets itself to null when the window is destroyed, so Open needs no cleanup after
// exec.
QPointer<HelpWindow>& current() {
    static QPointer<HelpWindow> w;
    return w;
}
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("%1 ヘルプ").arg(QString::fromUtf8(model::AppTitle)));
    resize(720, 600);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setOpenExternalLinks(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* home = buttons->addButton(QStringLiteral("目次"), QDialogButtonBox::ActionRole);
    QPushButton* back = buttons->addButton(QStringLiteral("戻る"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    back->setEnabled(false);
    connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    // The back button starts disabled and follows the browser's history from here on.
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);

    const QString path = ShippedFile(QStringLiteral("MMZ01.HTM"));
    if (QFileInfo::exists(path))
        m_browser->setSource(QUrl::fromLocalFile(path));
    else
        m_browser->setPlainText(QStringLiteral("ヘルプファイルが見つかりません: %1").arg(path));

    CenterWindow(this);
}

HelpWindow* HelpWindow::Current() {
    return current();
}

void HelpWindow::Open(QWidget* parent) {
    if (current()) {
        current()->raise();
        current()->activateWindow();
        return;
    }
    HelpWindow window(parent);
    // Must be set before exec, which blocks while running an event loop; a second request arrives
    // from inside that loop and has to find this window.
    current() = &window;
    window.exec();
}

} // namespace mimosa::ui
