#pragma once
// Picture1 on screen: the background picture (a metafile fills the area, a
// bitmap keeps its pixel size) with the card's elements over it.
#include "card/PrintImage.h"

#include <QImage>
#include <QWidget>

namespace mimosa::card {

class DrawingAreaWidget final : public QWidget {
    Q_OBJECT
public:
    DrawingAreaWidget(const PrintImage& surface, QWidget* parent);

    // The background as drawn (white where there is none).
    const QImage& background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_background;
};

} // namespace mimosa::card
