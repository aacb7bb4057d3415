#pragma once
// The card surface: the drawing area Picture1 and its 35 text elements in
// element order (the first on top; printing draws them last to first).
// Plain data: the preview window and printing read it, composition writes it.
#include "card/CardElement.h"
#include "model/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace mimosa::card {

struct DrawingArea {
    int width = 8415;  // twips
    int height = 5895; // twips
    // Background picture (a metafile or a bitmap), a UTF-8 path; empty: none.
    std::string pictureFile;
};

class PrintImage {
public:
    // The initial state: every element as designed, all visible.
    PrintImage();

    const std::vector<CardElement>& elements() const { return m_elements; }
    std::vector<CardElement>& elements() { return m_elements; }

    // By identifier ("Label5", "Label1(19)"); throws std::out_of_range for an
    // unknown one.
    CardElement& element(std::string_view name);
    const CardElement& element(std::string_view name) const;
    // The heading array Label1(n).
    CardElement& heading(int n);
    const CardElement& heading(int n) const;

    DrawingArea& picture1() { return m_picture1; }
    const DrawingArea& picture1() const { return m_picture1; }

    static constexpr int ElementCount = 35;
    static constexpr int DesignTopOfBuildingName = 480;

private:
    std::vector<CardElement> m_elements;
    DrawingArea m_picture1;
};

// Faces and italic flags of the five font groups; vertical headings turned to
// one character per line. Elements without a group tag are left alone.
void ApplyCardFonts(PrintImage& surface, const model::Settings& settings);

// "家賃" → "家" CR LF "賃" (characters, not bytes).
std::string VerticalText(std::string_view cp932);

} // namespace mimosa::card
