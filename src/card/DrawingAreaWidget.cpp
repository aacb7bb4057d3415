#include "card/DrawingAreaWidget.h"

#include "card/CardLabel.h"
#include "card/PrintImageWindowIds.h"
#include "imaging/Picture.h"
#include "ui/FontService.h"
#include "ui/Twips.h"

#include <QPainter>

namespace mimosa::card {

DrawingAreaWidget::DrawingAreaWidget(const PrintImage& surface, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(ids::DrawingArea));
    const DrawingArea& area = surface.picture1();
    setGeometry(ui::TwRect(0, 0, area.width, area.height));

    // Rendered at the screen's device pixels so it stays sharp on scaled screens.
    const qreal ratio = devicePixelRatioF();
    std::shared_ptr<const imaging::Picture> picture;
    if (!area.pictureFile.empty())
        picture = imaging::Picture::Load(area.pictureFile, ui::ResolveFace);
    m_background = imaging::RenderBackground(picture.get(), size(), ratio);

    // Later children lie on top: the first element is created last.
    const auto& elements = surface.elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        new CardLabel(*it, this);
}

void DrawingAreaWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_background);
}

} // namespace mimosa::card
