#pragma once
// One text element of the card: geometry in twips from the drawing area's
// top-left corner, font size in points, texts and faces in CP932 bytes.
#include <cstdint>
#include <string>

namespace mimosa::card {

enum class Alignment { Left, Right, Center };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Grey{128, 128, 128};

struct CardElement {
    std::string name; // "Label2", "Label1(17)"
    std::string text;
    int left = 0, top = 0, width = 0, height = 0;
    std::string face;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    Rgb color = Black;
    // Opaque white with a single black frame; otherwise transparent.
    bool opaqueFramed = false;
    Alignment alignment = Alignment::Left;
    // Takes the size of its text; otherwise wraps at its width and clips.
    bool autoSize = false;
    // A font-group digit, "@" for vertical text, a last "*" for the box drawn
    // behind the printed text.
    std::string tag;
    bool visible = true;

    bool boxed() const { return !tag.empty() && tag.back() == '*'; }
    bool operator==(const CardElement&) const = default;
};

} // namespace mimosa::card
