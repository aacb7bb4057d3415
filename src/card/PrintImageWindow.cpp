#include "card/PrintImageWindow.h"

#include "card/CardFont.h"
#include "card/DrawingAreaWidget.h"
#include "card/PrintImageWindowIds.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QPushButton>

namespace mimosa::card {

PrintImageWindow::PrintImageWindow(const PrintImage& surface, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(ids::Window));
    setWindowTitle(QStringLiteral("印刷イメージ"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* area = new DrawingAreaWidget(surface, this);
    // The whole drawing area shows: the client area is exactly its size.
    setFixedSize(area->size());

    m_back = new QPushButton(QStringLiteral("戻る"), this);
    m_back->setObjectName(QString::fromLatin1(ids::Back));
    m_back->setGeometry(ui::TwRect(0, 0, 855, 495));
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    m_back->setFont(CardQFont({QStringLiteral("ＭＳ ゴシック"), 13.5 * 96.0 / dpi, false, false}));
    QPalette pal = m_back->palette();
    pal.setColor(QPalette::ButtonText, QColor(192, 0, 0));
    m_back->setPalette(pal);
    m_back->setAutoDefault(false);
    m_back->raise();
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);

    ui::CenterWindow(this);
    ui::InstallHelpKey(this);
}

} // namespace mimosa::card
