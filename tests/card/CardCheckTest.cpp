// The card check on a printer of known metrics: one twip to the device pixel,
// every column half an em wide, lines 1.1 em high with the baseline at 0.85
// em (about the shape of the IPA faces).
#include "card/CardCheck.h"
#include "card/CardComposition.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

namespace mimosa::test {

using namespace card;

namespace {

using model::cp932::fromUtf8;

class FakePrinter final : public CheckEnvironment {
public:
    double printableW = 210 / 25.4 * 1440; // A4 portrait
    double printableH = 297 / 25.4 * 1440;
    std::set<std::string> unreadable; // file names
    std::set<std::string> missingFaces;

    double dpiX() const override { return 1440; }
    double dpiY() const override { return 1440; }
    double printableWidth() const override { return printableW; }
    double printableHeight() const override { return printableH; }
    Line measureLine(const TextFont& font, std::string_view line) override {
        const double em = font.pointSize * 20;
        return {line.size() * em / 2, em * 1.1, em * 0.85};
    }
    bool pictureReadable(const std::string& path) override {
        return !unreadable.count(path.substr(path.rfind('/') + 1));
    }
    bool faceAvailable(const std::string& face) override { return !missingFaces.count(face); }
};

struct Case {
    const char* name;
    std::function<void(model::BukkenRecord&)> record;
    std::function<void(model::Settings&, FakePrinter&)> setup;
    std::vector<std::string> problems; // UTF-8, in the order the check gives them
};

void noChange(model::Settings&, FakePrinter&) {}

std::string lines(int n, const char* each = "一行") {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? "\r\n" : "") + fromUtf8(each);
    return out;
}

const Case kCases[] = {
    {"sample", [](auto&) {}, noChange, {}},
    // 13.5 pt lines of 297 twips: the remarks box (1095) holds the
    // baselines of three lines, not four.
    {"remarksOfThreeLines", [](auto& r) { r.Remarks = lines(3); }, noChange, {}},
    {"remarksOfFourLines",
     [](auto& r) { r.Remarks = lines(4); },
     noChange,
     {"備考が枠からはみ出します"}},
    {"emptyLinesAfterTheTextLeaveNoMark",
     [](auto& r) { r.Remarks = lines(3) + "\r\n\r\n\r\n\r\n"; },
     noChange,
     {}},
    // 2775 twips hold 20 columns at 13.5 pt, not 22; blanks at the end of a
    // line leave no mark.
    {"twentyColumns", [](auto& r) { r.Facilities = std::string(20, 'x'); }, noChange, {}},
    {"twentyColumnsAndBlanks",
     [](auto& r) { r.Facilities = std::string(20, 'x') + "  " + fromUtf8("　"); },
     noChange,
     {}},
    {"twentyTwoColumns",
     [](auto& r) { r.Facilities = std::string(22, 'x'); },
     noChange,
     {"付帯設備が枠からはみ出します"}},
    {"addressOfThreeLines",
     [](auto& r) { r.Address = lines(3); },
     noChange,
     {"所在地が枠からはみ出します"}},
    // The card ends 8413 device pixels from its left edge.
    {"addressPastTheCardsRightEdge",
     [](auto& r) { r.Address = std::string(54, 'x'); },
     noChange,
     {"所在地がカードからはみ出します"}},
    {"addressPastTheCardsBottom",
     [](auto& r) { r.Address = lines(8); },
     noChange,
     {"所在地がカードからはみ出します"}},
    {"addressOfSevenLinesStaysOnTheCard",
     [](auto& r) { r.Address = lines(7); },
     noChange,
     {"所在地が枠からはみ出します"}},
    // An auto-size element has no box but its text.
    {"longCompanyName",
     [](auto&) {},
     [](auto& s, auto&) { s.CompanyName = fromUtf8("株式会社ルピノ不動産管理"); },
     {}},
    {"companyNamePastTheCard",
     [](auto&) {},
     [](auto& s, auto&) { s.CompanyName = std::string(70, 'x'); },
     {"社名がカードからはみ出します"}},
    {"hugeFeeHidden",
     [](auto& r) {
         r.FeeKind = 0;
         r.FeeAmount = 999999999;
     },
     noChange,
     {}},
    {"hugeFeeShown",
     [](auto& r) {
         r.FeeKind = 1;
         r.FeeAmount = 999999999;
     },
     noChange,
     {"他費用がカードからはみ出します"}},
    // The room box is drawn round the whole text, blanks included.
    {"roomBoxOnTheCard", [](auto& r) { r.RoomNo = "123456"; }, noChange, {}},
    {"roomBoxFramePastTheCard",
     [](auto& r) { r.RoomNo = "1234567"; },
     noChange,
     {"号室がカードからはみ出します"}},
    // The card is 148.4 mm wide: 1.5 times that passes A4's 210 mm.
    {"magnificationTooLargeForThePage",
     [](auto&) {},
     [](auto& s, auto&) { s.PrintScale = 1.5f; },
     {"カードが印刷範囲をオーバーします"}},
    {"magnificationOnA3",
     [](auto&) {},
     [](auto& s, auto& p) {
         s.PrintScale = 1.5f;
         p.printableW = 297 / 25.4 * 1440;
         p.printableH = 420 / 25.4 * 1440;
     },
     {}},
    {"marginPushesTheCardOffThePage",
     [](auto&) {},
     [](auto& s, auto&) { s.LeftMargin = 70; },
     {"カードが印刷範囲をオーバーします"}},
    {"unknownKind",
     [](auto& r) { r.Kind = 5; },
     noChange,
     {"種類が不明なため背景画像がありません"}},
    {"backgroundMissing",
     [](auto&) {},
     [](auto& s, auto&) { s.BackgroundFiles[1] = "NONE.WMF"; },
     {"背景画像「NONE.WMF」がありません"}},
    {"backgroundUnreadable",
     [](auto&) {},
     [](auto&, auto& p) { p.unreadable.insert("BG02.WMF"); },
     {"背景画像「BG02.WMF」を読み込めません"}},
    // Told once, whatever number of elements use it.
    {"faceMissing",
     [](auto&) {},
     [](auto& s, auto& p) {
         s.FontNames[0] = "NoSuchFace";
         p.missingFaces.insert("NoSuchFace");
     },
     {"フォント「NoSuchFace」がインストールされていません"}},
    {"severalProblemsCardFirst",
     [](auto& r) { r.Remarks = lines(5); },
     [](auto& s, auto&) {
         s.PrintScale = 1.5f;
         s.BackgroundFiles[1] = "NONE.WMF";
     },
     {"カードが印刷範囲をオーバーします", "背景画像「NONE.WMF」がありません",
      "備考が枠からはみ出します"}},
};

class CardCheckCases : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(CardCheckCases, FindsWhatPaperWillShow) {
    const Case& c = GetParam();
    TempDir app;
    for (const char* name : {"BG01.WMF", "BG02.WMF", "BG03.WMF"})
        std::ofstream(app.path() / name) << "picture";
    model::Settings settings;
    {
        model::ResetState();
        model::State().AppPath = app.prefix();
        model::InitDefaults();
        settings = model::State().settings;
    }
    FakePrinter printer;
    c.setup(settings, printer);
    model::BukkenRecord r = model::SampleRecord();
    r.Code = "A01B02";
    c.record(r);

    const PrintImage card = ComposeSurface(r, settings, app.prefix());
    std::vector<std::string> found;
    for (const CardProblem& p : CheckCard(card, settings, printer))
        found.push_back(ProblemText(p, card));
    EXPECT_EQ(found, c.problems);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardCheckCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardCheck, ElementCaptions) {
    PrintImage card;
    ApplyCardFonts(card, model::Settings{});
    EXPECT_EQ(ElementCaption(card.element("Label13")), "備考");
    EXPECT_EQ(ElementCaption(card.element("Label21")), "コード");
    // A heading by its own text, also when it stands one character a line.
    EXPECT_EQ(ElementCaption(card.heading(13)), "見出し「所在地」");
    EXPECT_EQ(ElementCaption(card.heading(16)), "見出し「円」");
}

} // namespace mimosa::test
