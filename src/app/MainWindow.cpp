/*
 * Builds a small fixed-size dialog of five buttons and a picture and routes each to its task. The
 * constructor makes the controls, chains the tab order and connects the buttons, two of them to
 * handlers of this class and the rest to free functions or close(). The picture is a label, which
 * has no click signal, so eventFilter turns a mouse release on it into the about box. Item input
 * is held back until FontsUsable finds that the faces named in the settings can be drawn.
 */
#include "app/MainWindow.h"

#include "app/MainWindowIds.h"
#include "card/PdfPageSetup.h"
#include "card/Printer.h"
#include "list/ListWindowHost.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "settings/SettingsDialogHost.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace mimosa::app {

namespace {
const QString ButtonFace = QStringLiteral("ＭＳ ゴシック");
} // namespace

// The controls get a parent as they are made, so Qt deletes them together with the window and no
// destructor is needed.
MainWindow::MainWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(ids::Window));
    setWindowTitle(QString::fromUtf8(model::AppTitle));
    // CustomizeWindowHint drops the default title bar hints, so just the ones listed here remain;
    // there is no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The layout is given in twips. The lowest control, the address label, ends at 2760 + 165 =
    // 2925, inside the height of 2970.
    setFixedSize(ui::Tw(4470), ui::Tw(2970));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setAutoFillBackground(true);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QString::fromLatin1(ids::Panel));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    m_panel->setLineWidth(2);
    m_panel->setGeometry(ui::TwRect(0, 0, 4455, 975));

    const QColor darkRed(0xC0, 0x00, 0x00);
    const QColor darkBlue(0x00, 0x00, 0xC0);
    const QColor black(0x00, 0x00, 0x00);
    // The panel is this button's parent, so the rectangle counts from the panel's corner: 120 +
    // 4215 leaves 120 of its width of 4455 free on the right.
    QPushButton* command1 = makeButton(m_panel, ids::ItemInput, QStringLiteral("項目入力＆印刷"),
                                       ui::TwRect(120, 120, 4215, 735), darkRed);
    QPushButton* command4 = makeButton(this, ids::PrinterSetup, QStringLiteral("プリンタ設定"),
                                       ui::TwRect(120, 1080, 1935, 495), darkBlue);
    QPushButton* command3D2 = makeButton(this, ids::Settings, QStringLiteral("システム設定"),
                                         ui::TwRect(2400, 1080, 1935, 495), darkBlue);
    QPushButton* command3D3 = makeButton(this, ids::Help, QStringLiteral("説明"),
                                         ui::TwRect(1680, 2160, 1215, 495), black);
    QPushButton* command3D1 = makeButton(this, ids::Quit, QStringLiteral("終了"),
                                         ui::TwRect(3120, 2160, 1215, 495), black);
    // Each call starts with the button the previous one ended on. Qt needs the pairs in this order
    // to form one chain.
    setTabOrder(command1, command4);
    setTabOrder(command4, command3D2);
    setTabOrder(command3D2, command3D3);
    setTabOrder(command3D3, command3D1);

    m_image = new QLabel(this);
    m_image->setObjectName(QString::fromLatin1(ids::Image));
    m_image->setGeometry(ui::TwRect(120, 1680, 960, 960));
    m_image->setPixmap(QPixmap(QStringLiteral(":/mimosa/Image1.png")));
    m_image->setScaledContents(true);
    m_image->setCursor(Qt::PointingHandCursor);
    m_image->setToolTip(QStringLiteral("バージョン情報"));
    m_image->installEventFilter(this);

    auto* label = new QLabel(ui::ProductAddress(), this);
    label->setObjectName(QString::fromLatin1(ids::Address));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(ui::TwRect(0, 2760, 4455, 165));
    label->setFont(ui::MakeFont(ButtonFace, 8.25));
    label->setTextInteractionFlags(Qt::NoTextInteraction);

    connect(command1, &QPushButton::clicked, this, &MainWindow::onItemInput);
    connect(command4, &QPushButton::clicked, this, &MainWindow::onPrinterSetup);
    connect(command3D2, &QPushButton::clicked, this, [this] { settings::ShowSettingDialog(this); });
    connect(command3D3, &QPushButton::clicked, this, [] { ui::ShowHelp(); });
    connect(command3D1, &QPushButton::clicked, this, &QDialog::close);

    command1->setFocus();
    ui::CenterWindow(this);
    ui::InstallHelpKey(this);
}

QPushButton* MainWindow::makeButton(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& geometry, const QColor& captionColour) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(ui::MakeFont(ButtonFace, 13.5));
    // Starts from the button's own palette, so the colour roles not set here keep their values.
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, captionColour);
    pal.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    button->setPalette(pal);
    // Enter presses the button that has the focus, as nowhere is a default.
    button->setAutoDefault(true);
    return button;
}

bool MainWindow::FontsUsable() {
    // Stops at the first face that cannot be drawn. The names are stored as CP932 and converted
    // for the lookup.
    for (const std::string& face : model::State().settings.FontNames)
        if (!ui::FaceDrawable(model::cp932::toQString(face)))
            return false;
    return true;
}

void MainWindow::onItemInput() {
    // Tested on each click, so a change made in the settings counts without reopening this window.
    if (!FontsUsable()) {
        ui::ShowMessage(QStringLiteral("最初にシステム設定を行って下さい"));
        return;
    }
    list::ShowListWindow(this);
}

void MainWindow::onPrinterSetup() {
    if (!card::PrinterAvailable()) {
        // The platform's dialog would only offer a PDF file here, and its page
        // setup refuses to work without a printer: the paper of the PDF output.
        card::ShowPdfPageSetup(this);
        return;
    }
    QPrinter& printer = card::CurrentPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QString::fromLatin1(ids::PrinterDialog));
    dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
    // Besides the printers, PDF output to a file named here.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
    // The dialog only chooses the printer here; its "Print" would promise a job.
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    ui::InstallHelpKey(&dialog);
    dialog.exec(); // accepted or not, the printer keeps what the dialog set
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape must not leave the program; only 終了 and the close box do.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Escape with reject(), which ends exec() in RunApplication.
        event->accept();
        return;
    }
    // The other keys must still reach QDialog, since its handler is what makes Enter press the
    // focused auto-default button.
    QDialog::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_image && event->type() == QEvent::MouseButtonRelease) {
        // The event type was tested just before, which makes this cast valid.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that got the press, even when the pointer has left
        // it. The rectangle test lets the user cancel by dragging off the picture.
        if (mouse->button() == Qt::LeftButton &&
            m_image->rect().contains(mouse->position().toPoint())) {
            ui::ShowAbout();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace mimosa::app
