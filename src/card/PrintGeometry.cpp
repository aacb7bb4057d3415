/*
 * Turns the design's twips and the margins in millimetres into page positions, without touching a
 * device. ComputeCardRect places the background and FitCardRect decides whether that rectangle can
 * be printed. For text, MakePrintOrigin prepares the pixel scale and margins that PrintX and
 * PrintY need, and PrintLines stacks lines downwards from such a start.
 */
#include "card/PrintGeometry.h"

#include "model/NumberFormat.h"

#include <limits>

namespace mimosa::card {

using model::RoundHalfEven;

// The magnification applies to the card but not to its margins: 8415 twips at scale 1 with a 10 mm
// margin end at 100 + 1484.1, rounded to 1584.
WideRect ComputeCardRect(int w, int h, double scale, int leftMarginMm, int topMarginMm) {
    WideRect r;
    r.left = leftMarginMm * 10.0;
    r.top = topMarginMm * 10.0;
    r.right = RoundHalfEven(r.left + w / TwipsPerTenthMm * scale);
    r.bottom = RoundHalfEven(r.top + h / TwipsPerTenthMm * scale);
    return r;
}

std::optional<CardRect> FitCardRect(const WideRect& r, double printableW, double printableH) {
    if (r.right > printableW || r.bottom > printableH)
        return std::nullopt;
    // Tested before the casts below, because converting a double outside the target's range is
    // undefined behaviour.
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    for (double v : {r.left, r.top, r.right, r.bottom})
        if (v < lo || v > hi)
            return std::nullopt;
    return CardRect{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                    static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
}

PrintOrigin MakePrintOrigin(double dpiX, double dpiY, int leftMarginMm, int topMarginMm) {
    PrintOrigin o;
    o.twipsPerPixelX = 1440.0 / dpiX;
    o.twipsPerPixelY = 1440.0 / dpiY;
    o.marginX = static_cast<int>(RoundHalfEven(leftMarginMm * TwipsPerMm / o.twipsPerPixelX));
    o.marginY = static_cast<int>(RoundHalfEven(topMarginMm * TwipsPerMm / o.twipsPerPixelY));
    return o;
}

int PrintX(const PrintOrigin& o, int leftTwips, double scale) {
    return static_cast<int>(RoundHalfEven(o.marginX + leftTwips / o.twipsPerPixelX * scale));
}

int PrintY(const PrintOrigin& o, int topTwips, double scale) {
    return static_cast<int>(RoundHalfEven(o.marginY + topTwips / o.twipsPerPixelY * scale));
}

TextFont PrintFontOf(const CardElement& e, double scale) {
    return {e.face, e.fontSize * scale, e.bold, e.italic};
}

int CornerEllipse(double scale) {
    return static_cast<int>(RoundHalfEven(20 * scale));
}

// The parts are views into the caller's text, which must outlive them. Empty text gives one empty
// part, and a closing CR LF adds one.
std::vector<std::string_view> SplitPrintLines(std::string_view s) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find("\r\n");
        if (at == std::string_view::npos) {
            parts.push_back(s);
            return parts;
        }
        parts.push_back(s.substr(0, at));
        s.remove_prefix(at + 2);
    }
}

std::vector<PrintLine> PrintLines(std::string_view text, int top, double lineHeight) {
    // Rounded once, so the spacing stays even: 30.5 becomes 30, and lines from 100 fall at 100,
    // 130, 160.
    const int step = static_cast<int>(RoundHalfEven(lineHeight));
    std::vector<PrintLine> lines;
    for (;;) {
        const auto at = text.find("\r\n");
        lines.push_back({text.substr(0, at), top});
        if (at == std::string_view::npos)
            return lines;
        text.remove_prefix(at + 2);
        top += step;
    }
}

} // namespace mimosa::card
