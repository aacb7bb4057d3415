/*
 * Finds out before printing what would go wrong with a card, and words each problem for the user.
 * CheckCard places the card on the page, tests its background picture, then measures the visible
 * elements through CheckEnvironment with their print font and position. reachOf supplies how far
 * an element's text extends, which is compared with the card's edges and then with the element's
 * own box. The problems come in a fixed order: page, background, fonts, elements. ProblemText
 * later looks the element up in the card by the name stored in the problem.
 */
#include "card/CardCheck.h"

#include "model/Cp932.h"
#include "model/NumberFormat.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace mimosa::card {

namespace {

// ch is one whole character; the bytes 81 40 are the full-width space of CP932. Without the cast,
// a lone byte from 0x80 up would be negative where char is signed and pass for a control
// character.
bool isBlank(std::string_view ch) {
    return ch == " " || ch == "\x81\x40" ||
           (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20);
}

// The line without the blanks and control characters at its end: they
// leave no mark on paper.
std::string_view inked(std::string_view line) {
    // Goes forward by whole characters, because read from the end the bytes 81 40 could also be
    // the tail of one character followed by "@". Blanks inside the line stay: "A B " gives end =
    // 3.
    std::size_t end = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t n = model::cp932::charLength(line, i);
        if (!isBlank(line.substr(i, n)))
            end = i + n;
        i += n;
    }
    return line.substr(0, end);
}

bool regularFile(const std::string& path) {
    // The error_code form does not throw; a path that cannot be examined counts as no regular
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Where an element's text reaches on paper, device pixels.
struct Reach {
    bool inked = false;
    double right = 0;
    double bottom = 0;
};

Reach reachOf(const CardElement& e, int x, int y, const TextFont& font, CheckEnvironment& env) {
    Reach r;
    // The empty text is measured for the line height and ascent of the font, which serve for the
    // lines below.
    const CheckEnvironment::Line one = env.measureLine(font, {});
    const std::vector<PrintLine> lines = PrintLines(e.text, y, one.height);
    double frameWidth = 0;
    for (const PrintLine& line : lines) {
        const std::string_view ink = inked(line.text);
        if (e.boxed()) // the frame printing draws round the whole text, blanks too
            frameWidth = std::max(frameWidth, env.measureLine(font, line.text).width);
        // A blank line adds no ink, yet it still counts in lines.size() and so in the height of
        // the frame.
        if (ink.empty())
            continue;
        r.inked = true;
        if (!e.boxed())
            r.right = std::max(r.right, x + env.measureLine(font, ink).width);
        // The glyphs stand on the baseline; what hangs below it may pass.
        r.bottom = std::max(r.bottom, line.top + one.ascent);
    }
    // With y = 100 and three lines of 20.5, the frame ends at 100 + 62 = 162, as 61.5 rounds to
    // the even 62. A boxed element without ink stays at zero, and CheckCard passes over it.
    if (r.inked && e.boxed()) {
        r.right = x + model::RoundHalfEven(frameWidth);
        r.bottom = std::max(r.bottom, y + model::RoundHalfEven(lines.size() * one.height));
    }
    return r;
}

struct Caption {
    const char* name;
    const char* caption;
};

constexpr Caption kCaptions[] = {
    {"Label21", "コード"},     {"Label19", "社名"},     {"Label2", "物件名"},
    {"Label3", "号室"},        {"Label4", "間取"},      {"Label5", "家賃"},
    {"Label6", "沿線"},        {"Label7", "駅名"},      {"Label12", "所在地"},
    {"Label13", "備考"},       {"Label14", "付帯設備"}, {"Label15", "バス停"},
    {"Label17", "区分"},       {"Label18", "区分の影"}, {"Label10", "他費用"},
    {"Label11", "駐車場料金"}, {"Label8", "敷金"},      {"Label9", "礼金"},
    {"Label16", "徒歩分数"},
};

} // namespace

std::vector<CardProblem> CheckCard(const PrintImage& card, const model::Settings& settings,
                                   CheckEnvironment& env) {
    std::vector<CardProblem> problems;
    const double scale = settings.PrintScale;
    const DrawingArea& area = card.picture1();

    const WideRect cardRect =
        ComputeCardRect(area.width, area.height, scale, settings.LeftMargin, settings.TopMargin);
    // The printable size comes in device pixels and is converted to tenths of a millimetre, the
    // unit of cardRect.
    if (!FitCardRect(cardRect, TenthMm(env.printableWidth(), env.dpiX()),
                     TenthMm(env.printableHeight(), env.dpiY())))
        problems.push_back({CardProblemKind::TooLargeForPage, {}, {}});

    // At most one of these three is reported, and the file is opened for reading only after it is
    // known to be a regular file.
    if (area.pictureFile.empty())
        problems.push_back({CardProblemKind::NoBackground, {}, {}});
    else if (!regularFile(area.pictureFile))
        problems.push_back({CardProblemKind::BackgroundMissing, {}, fileName(area.pictureFile)});
    else if (!env.pictureReadable(area.pictureFile))
        problems.push_back({CardProblemKind::BackgroundUnreadable, {}, fileName(area.pictureFile)});

    // The background's edges on paper, as the imaging calls place it.
    const double cardRight = cardRect.right * env.dpiX() / 254.0;
    // 254 tenths of a millimetre make an inch: an edge at 910 on a 600 dpi printer lies at 910 *
    // 600 / 254, about 2149.6 pixels.
    const double cardBottom = cardRect.bottom * env.dpiY() / 254.0;
    const PrintOrigin origin =
        MakePrintOrigin(env.dpiX(), env.dpiY(), settings.LeftMargin, settings.TopMargin);
    std::vector<std::string> facesAsked;
    // Kept apart until the loop is done, so that missing fonts are listed ahead of the element
    // problems.
    std::vector<CardProblem> elementProblems;
    for (const CardElement& e : card.elements()) {
        if (!e.visible)
            continue;
        const TextFont font = PrintFontOf(e, scale);
        const int x = PrintX(origin, e.left, scale);
        const int y = PrintY(origin, e.top, scale);
        const Reach reach = reachOf(e, x, y, font, env);
        // Left out before the font test, so a face used just by blank elements is not reported as
        // missing.
        if (!reach.inked)
            continue;
        // A face shared by several elements is asked for, and reported, once.
        if (std::find(facesAsked.begin(), facesAsked.end(), e.face) == facesAsked.end()) {
            facesAsked.push_back(e.face);
            if (!env.faceAvailable(e.face))
                problems.push_back({CardProblemKind::FaceMissing, {}, e.face});
        }
        // Touching the edge is still allowed. An element past the card skips the box test, so it
        // yields one problem and not two.
        if (reach.right > cardRight || reach.bottom > cardBottom) {
            elementProblems.push_back({CardProblemKind::BeyondCard, e.name, {}});
            continue;
        }
        // An auto-size element takes the size of its text: its box is the
        // text itself. A fixed one wraps and clips in the preview at its box.
        if (e.autoSize)
            continue;
        // The box is in twips: a width of 1200 at 2.4 twips to the pixel is 500 pixels, and at
        // scale 0.5 the limit lies 250 to the right of x.
        const double boxRight = x + e.width / origin.twipsPerPixelX * scale;
        const double boxBottom = y + e.height / origin.twipsPerPixelY * scale;
        if (reach.right > boxRight || reach.bottom > boxBottom)
            elementProblems.push_back({CardProblemKind::BeyondBox, e.name, {}});
    }
    problems.insert(problems.end(), elementProblems.begin(), elementProblems.end());
    return problems;
}

std::string ElementCaption(const CardElement& e) {
    for (const Caption& c : kCaptions)
        if (e.name == c.name)
            return c.caption;
    // A heading or unit, named by its own text.
    std::string text;
    // Joins the lines without their breaks, so the caption stays on one line.
    for (std::string_view part : SplitPrintLines(e.text))
        text += part;
    return "見出し「" + model::cp932::toUtf8(text) + "」";
}

std::string ProblemText(const CardProblem& p, const PrintImage& card) {
    switch (p.kind) {
    case CardProblemKind::TooLargeForPage:
        return "カードが印刷範囲をオーバーします";
    case CardProblemKind::NoBackground:
        return "種類が不明なため背景画像がありません";
    case CardProblemKind::BackgroundMissing:
        return "背景画像「" + p.detail + "」がありません";
    case CardProblemKind::BackgroundUnreadable:
        return "背景画像「" + p.detail + "」を読み込めません";
    case CardProblemKind::FaceMissing:
        // A face name is kept in CP932 and needs converting, while the file names above are cut
        // from the path and used as they are.
        return "フォント「" + model::cp932::toUtf8(p.detail) + "」がインストールされていません";
    case CardProblemKind::BeyondBox:
        return ElementCaption(card.element(p.element)) + "が枠からはみ出します";
    case CardProblemKind::BeyondCard:
        return ElementCaption(card.element(p.element)) + "がカードからはみ出します";
    }
    // The switch has no default, which lets the compiler warn when a new kind is not handled.
    return {};
}

} // namespace mimosa::card
