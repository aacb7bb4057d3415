/*
 * Holds the fixed design of the card as a table and gives each surface its own editable copy.
 * designElements converts the table to CardElements with CP932 text on first use, and the
 * PrintImage constructor copies the result. Elements are then found by name, and composition
 * writes the texts the table leaves open. ApplyCardFonts lays the five font groups of the settings
 * over a surface, choosing the group by each element's tag; it may run only once per surface,
 * since it rewrites the vertical headings' text.
 */
#include "card/PrintImage.h"

#include "model/Cp932.h"

#include <stdexcept>

namespace mimosa::card {

namespace {

using A = Alignment;

// One row of the table, kept to literal types so that the table can be constexpr. Texts stay UTF-8
// here and become CP932 in designElements; positions and sizes are in twips, the font size in
// points.
struct Design {
    const char* name;
    const char* text; // UTF-8; nullptr: written by composition
    int left, top, width, height;
    double size;
    bool bold;
    Rgb color;
    // Selects the font group in ApplyCardFonts: a digit 0 to 4, followed by @ for a vertical
    // heading. Other values, such as an empty tag or "0*", keep the design's font.
    const char* tag;
    A align;
    bool autoSize;
    bool gothic; // "ＭＳ ゴシック" instead of "ＭＳ 明朝"
    bool italic;
    bool framed;
};

// Element order is stacking order: the first lies on top.
constexpr Design kLayout[PrintImage::ElementCount] = {
    {"Label21", nullptr, 7440, 5580, 720, 240, 12, false, Black, "", A::Right, true, true, false,
     false},
    {"Label1(17)", "備考", 600, 4440, 315, 495, 12, true, Blue, "3@", A::Left, false, false, false,
     false},
    {"Label1(16)", "円", 7680, 2730, 180, 180, 9, false, Blue, "0", A::Left, true, false, false,
     false},
    {"Label1(14)", "円", 7680, 3240, 180, 180, 9, false, Blue, "0", A::Left, true, false, false,
     false},
    {"Label1(13)", "所在地", 600, 3540, 315, 735, 12, true, Blue, "3@", A::Left, false, false,
     false, false},
    {"Label1(12)", "駐車場", 5700, 2970, 600, 180, 9, true, Blue, "0", A::Right, true, false, false,
     false},
    {"Label1(9)", "駅", 3990, 2790, 180, 180, 9, false, Blue, "0", A::Left, true, false, false,
     false},
    {"Label1(8)", "線", 1830, 2790, 180, 180, 9, false, Blue, "0", A::Left, true, false, false,
     false},
    {"Label1(7)", "最寄駅", 600, 2520, 315, 735, 12, true, Blue, "3@", A::Left, false, false, false,
     false},
    {"Label1(6)", "ヶ月", 5340, 3240, 360, 180, 9, false, Blue, "0", A::Left, true, false, false,
     false},
    {"Label1(5)", "ヶ月", 5340, 2730, 360, 180, 9, false, Blue, "0", A::Left, true, false, false,
     false},
    {"Label1(4)", "間取", 600, 1620, 315, 555, 12, true, Blue, "3@", A::Left, false, false, false,
     false},
    {"Label1(3)", "礼金", 4680, 2970, 405, 180, 9, true, Blue, "0", A::Right, true, false, false,
     false},
    {"Label1(2)", "敷金", 4680, 2430, 405, 180, 9, true, Blue, "0", A::Right, true, false, false,
     false},
    {"Label1(1)", "家賃", 4620, 1620, 315, 495, 12, true, Blue, "3@", A::Left, false, false, false,
     false},
    {"Label19", nullptr, 240, 5580, 1920, 240, 12, false, Black, "4", A::Left, true, false, false,
     false},
    {"Label1(10)", "分", 3840, 3240, 180, 180, 9, false, Blue, "0", A::Left, true, false, false,
     false},
    {"Label2", nullptr, 3600, 480, 4455, 270, 13.5, true, Black, "3", A::Center, true, false, false,
     false},
    {"Label3", nullptr, 6720, 840, 1380, 300, 13.5, false, Black, "0*", A::Right, true, false, true,
     true},
    {"Label4", nullptr, 1560, 1530, 2355, 630, 31.5, true, Black, "2", A::Center, true, false,
     false, false},
    {"Label5", nullptr, 4875, 1530, 3345, 630, 31.5, true, Red, "2", A::Center, true, false, false,
     false},
    {"Label6", nullptr, 1005, 2700, 810, 270, 13.5, false, Black, "0", A::Right, true, false, false,
     false},
    {"Label7", nullptr, 2085, 2490, 1920, 495, 24, false, Black, "0", A::Right, true, false, false,
     false},
    {"Label1(19)", "共益費", 5700, 2430, 600, 180, 9, true, Blue, "0", A::Right, true, false, false,
     false},
    {"Label12", nullptr, 1200, 3705, 2775, 630, 13.5, false, Black, "0", A::Left, false, false,
     false, false},
    {"Label13", nullptr, 1200, 4230, 2775, 1095, 13.5, false, Black, "0", A::Left, false, false,
     false, false},
    {"Label14", nullptr, 4800, 3705, 2775, 1695, 13.5, false, Black, "0", A::Left, false, false,
     false, false},
    {"Label15", nullptr, 960, 3120, 2280, 240, 12, false, Black, "0", A::Right, true, false, false,
     false},
    {"Label17", nullptr, 300, 300, 3105, 600, 30, true, White, "1", A::Center, true, true, false,
     false},
    {"Label18", nullptr, 330, 330, 3105, 600, 30, true, Grey, "1", A::Center, true, true, false,
     false},
    {"Label10", nullptr, 6300, 2490, 1575, 435, 21.75, false, Red, "2", A::Right, true, false,
     false, false},
    {"Label11", nullptr, 6300, 3000, 1575, 435, 21.75, false, Red, "2", A::Right, true, false,
     false, false},
    {"Label8", nullptr, 5100, 2490, 450, 435, 21.75, false, Black, "2", A::Right, true, false,
     false, false},
    {"Label9", nullptr, 5100, 3030, 450, 435, 21.75, false, Black, "2", A::Right, true, false,
     false, false},
    {"Label16", nullptr, 3360, 3000, 720, 495, 24, false, Black, "2", A::Right, true, false, false,
     false},
};

// The design surface, built once; every card copies it.
const std::vector<CardElement>& designElements() {
    static const std::vector<CardElement> elements = [] {
        const std::string mincho = model::cp932::fromUtf8("ＭＳ 明朝");
        const std::string gothic = model::cp932::fromUtf8("ＭＳ ゴシック");
        std::vector<CardElement> out;
        out.reserve(PrintImage::ElementCount);
        // Table order must survive the conversion: Label17 comes before Label18, so its white text
        // lies over the grey text placed 30 twips further right and down.
        for (const Design& d : kLayout) {
            CardElement e;
            e.name = d.name;
            e.text = d.text ? model::cp932::fromUtf8(d.text) : std::string();
            e.left = d.left;
            e.top = d.top;
            e.width = d.width;
            e.height = d.height;
            e.face = d.gothic ? gothic : mincho;
            e.fontSize = d.size;
            e.bold = d.bold;
            e.italic = d.italic;
            e.color = d.color;
            e.opaqueFramed = d.framed;
            e.alignment = d.align;
            e.autoSize = d.autoSize;
            e.tag = d.tag;
            out.push_back(std::move(e));
        }
        return out;
    }();
    return elements;
}

} // namespace

// A full copy, so that texts or fonts changed on one card do not reach the next one.
PrintImage::PrintImage() : m_elements(designElements()) {}

// Exact match by linear search. The reference points into m_elements, so adding or removing
// elements through elements() can invalidate it.
CardElement& PrintImage::element(std::string_view name) {
    for (CardElement& e : m_elements)
        if (e.name == name)
            return e;
    throw std::out_of_range("no card element " + std::string(name));
}

const CardElement& PrintImage::element(std::string_view name) const {
    return const_cast<PrintImage*>(this)->element(name);
}

// The numbering has gaps: there is no Label1(0), (11), (15) or (18), so heading(11) throws like an
// unknown name.
CardElement& PrintImage::heading(int n) {
    return element("Label1(" + std::to_string(n) + ")");
}

const CardElement& PrintImage::heading(int n) const {
    return const_cast<PrintImage*>(this)->heading(n);
}

std::string VerticalText(std::string_view text) {
    std::string out;
    // Enough for double-byte text: "家賃" is 4 bytes and becomes 2 + 2 + 2 = 6, within the 8
    // reserved. Single-byte text can outgrow this and makes the string reallocate.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        // Steps by whole characters, since a cut between the two bytes of a CP932 character would
        // corrupt both lines. The loop advances only if charLength returns at least 1.
        std::size_t n = model::cp932::charLength(text, i);
        if (i > 0)
            out += "\r\n";
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

void ApplyCardFonts(PrintImage& surface, const model::Settings& settings) {
    for (CardElement& e : surface.elements()) {
        const std::string& tag = e.tag;
        // The empty test comes first because tag[0] is read next; the range 0 to 4 also bounds the
        // index into the settings below.
        if (tag.empty() || tag[0] < '0' || tag[0] > '4')
            continue;
        const bool vertical = tag.size() == 2 && tag[1] == '@';
        // Skips longer tags that are not vertical: "0*" on Label3 begins with a valid digit, yet
        // the element keeps its design face and italics.
        if (tag.size() != 1 && !vertical)
            continue;
        const int g = tag[0] - '0';
        // Not repeatable: a second pass would take the inserted CR and LF for characters and put
        // breaks between them.
        if (vertical)
            e.text = VerticalText(e.text);
        // Size and bold stay as designed. Headings tagged "3@" share entry 3 with Label2, tagged
        // "3".
        e.face = settings.FontNames[static_cast<std::size_t>(g)];
        e.italic = settings.FontItalic[static_cast<std::size_t>(g)] != 0;
    }
}

} // namespace mimosa::card
