#pragma once
// The card preview: the drawing area at screen scale with its background and
// every visible element, and the "戻る" button over its top-left corner.
// Modal; closing it by the button or by its frame discards it.
#include "card/PrintImage.h"

#include <QDialog>
#include <QImage>

class QPushButton;

namespace mimosa::card {

class DrawingAreaWidget;

class PrintImageWindow final : public QDialog {
    Q_OBJECT
public:
    explicit PrintImageWindow(const PrintImage& surface, QWidget* parent = nullptr);

    // Command3D1
    QPushButton* backButton() const { return m_back; }

private:
    QPushButton* m_back = nullptr;
};

} // namespace mimosa::card
