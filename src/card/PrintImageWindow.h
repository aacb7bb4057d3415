#pragma once
// The card preview: the drawing area at screen scale with its background and
// every visible element, and the "戻る" button over its top-left corner.
// Problems the card check found show under the card, one a line, and each
// element whose text will not stay in place on paper is outlined in red;
// neither is part of the card. Modal; closing it by the button or by its
// frame discards it.
#include "card/CardCheck.h"
#include "card/PrintImage.h"

#include <QDialog>
#include <QImage>

#include <vector>

class QLabel;
class QPushButton;

namespace mimosa::card {

class DrawingAreaWidget;

class PrintImageWindow final : public QDialog {
    Q_OBJECT
public:
    explicit PrintImageWindow(const PrintImage& surface, QWidget* parent = nullptr,
                              const std::vector<CardProblem>& problems = {});

    // Command3D1
    QPushButton* backButton() const { return m_back; }
    // The problems under the card; nullptr when there are none.
    QLabel* problemLine() const { return m_problems; }

private:
    QPushButton* m_back = nullptr;
    QLabel* m_problems = nullptr;
};

} // namespace mimosa::card
