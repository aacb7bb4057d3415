#pragma once
// What will go wrong when a composed card goes to paper, found before it
// does: texts the printer sets beyond their element's box or beyond the card,
// a background that is missing or cannot be read, a face that is not
// installed, a card too large for the page at the magnification. It measures
// with the printer's own metrics at the print magnification, exactly as
// printing does, and changes and prints nothing.
#include "card/PrintGeometry.h"
#include "card/PrintImage.h"
#include "model/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace mimosa::card {

// What the check asks of the platform: the printer's measurements (no job
// is opened on it), the fonts and the pictures.
class CheckEnvironment {
public:
    virtual ~CheckEnvironment() = default;
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    // Printable area, device pixels.
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;

    struct Line {
        double width = 0;  // advance of its printable characters
        double height = 0; // one line
        double ascent = 0; // from its top to its baseline
    };
    // One line of text (CP932, no CR LF) in that font, device pixels.
    virtual Line measureLine(const TextFont& font, std::string_view line) = 0;
    // Whether the background picture file (a regular file) can be drawn.
    virtual bool pictureReadable(const std::string& utf8Path) = 0;
    // Whether the program can draw the face (CP932), by the rule of its font
    // service.
    virtual bool faceAvailable(const std::string& face) = 0;
};

enum class CardProblemKind {
    TooLargeForPage,      // the fit test of printing refuses the card
    NoBackground,         // a kind without a background picture
    BackgroundMissing,    // detail: the file name
    BackgroundUnreadable, // detail: the file name
    FaceMissing,          // detail: the face, CP932
    BeyondBox,            // element: its name
    BeyondCard,           // element: its name
};

struct CardProblem {
    CardProblemKind kind;
    std::string element;
    std::string detail;
    bool operator==(const CardProblem&) const = default;
};

// Card-level problems first, then one per element in element order.
std::vector<CardProblem> CheckCard(const PrintImage& card, const model::Settings& settings,
                                   CheckEnvironment& env);

// The element's name as the shop knows it ("備考"), UTF-8.
std::string ElementCaption(const CardElement& element);

// The problem in a sentence of its own ("備考が枠からはみ出します"), UTF-8.
std::string ProblemText(const CardProblem& problem, const PrintImage& card);

} // namespace mimosa::card
