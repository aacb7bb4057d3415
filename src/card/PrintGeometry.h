#pragma once
// The arithmetic of printing a card: where the background goes on the page
// (CardRect, tenths of a millimetre from the printable area's corner), where
// each text starts (device pixels) and how a text splits into lines. Every
// conversion to a whole number rounds half to even.
#include "card/CardElement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mimosa::card {

inline constexpr double TwipsPerMm = 56.7;
inline constexpr double TwipsPerTenthMm = 5.67;

struct CardRect {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CardRect&) const = default;
};

// CardRect before any narrowing, so that any magnification can be tested.
struct WideRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

WideRect ComputeCardRect(int widthTwips, int heightTwips, double scale, int leftMarginMm,
                         int topMarginMm);

// The card fits when it ends inside or exactly on the edge of the printable
// area (both in tenths of a millimetre) and its rectangle fits 16 bits.
// Empty when it does not fit.
std::optional<CardRect> FitCardRect(const WideRect& rect, double printableWidthTenthMm,
                                    double printableHeightTenthMm);

// Device pixels of a length in the printer's twips per pixel (1440 / dpi).
struct PrintOrigin {
    double twipsPerPixelX = 1, twipsPerPixelY = 1;
    int marginX = 0, marginY = 0; // device pixels
};

PrintOrigin MakePrintOrigin(double dpiX, double dpiY, int leftMarginMm, int topMarginMm);

// Top-left corner of an element's text in device pixels.
int PrintX(const PrintOrigin& o, int leftTwips, double scale);
int PrintY(const PrintOrigin& o, int topTwips, double scale);

// The printer font of an element: its own face, bold and italic, its size
// times the magnification. The face is CP932.
struct TextFont {
    std::string face;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextFont&) const = default;
};

TextFont PrintFontOf(const CardElement& e, double scale);

// Width and height of the room box's corner ellipse, device pixels.
int CornerEllipse(double scale);

// The parts of a text between CR LF pairs; a lone CR stays in its part.
std::vector<std::string_view> SplitPrintLines(std::string_view text);

// One part of an element's text where printing draws it.
struct PrintLine {
    std::string_view text;
    int top = 0; // device pixels
};

// The parts of a text drawn from top down, each one line height (rounded to
// whole device pixels) below the one before; an empty part moves the next
// one down too.
std::vector<PrintLine> PrintLines(std::string_view text, int top, double lineHeight);

// Device pixels to tenths of a millimetre.
inline double TenthMm(double pixels, double dpi) {
    return pixels * 254.0 / dpi;
}

} // namespace mimosa::card
