#pragma once
// Window geometry is given in twips; the screen has 15 twips to the logical
// pixel (Qt applies the screen's scale on top).
#include <QRect>
#include <QtGlobal>

namespace mimosa::ui {

inline constexpr double TwipsPerPixel = 15.0;

inline int Tw(int twips) {
    return qRound(twips / TwipsPerPixel);
}

inline QRect TwRect(int left, int top, int width, int height) {
    return QRect(Tw(left), Tw(top), Tw(width), Tw(height));
}

} // namespace mimosa::ui
