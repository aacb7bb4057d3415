/*
 * Checks how a property record and the settings become a filled card, and how the card's twips
 * become positions on paper. Most tests change a few fields of the sample record, pass it through
 * compose, which calls ComposeSurface with the settings from defaults, and read elements, headings
 * and the background path back by name or number. The tests on background files compose against a
 * temporary folder instead, because there the result depends on what is on disk. The last tests
 * need no card: they hand strings and numbers straight to VerticalText, the rectangle and rounding
 * functions and SplitPrintLines.
 */
#include "card/BackgroundFile.h"
#include "card/CardComposition.h"
#include "card/PrintGeometry.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace mimosa::test {

using namespace card;
namespace {

using model::BukkenRecord;
using model::cp932::fromUtf8;

// The face names G0 to G4 carry their group number, so a test can tell from an element's face
// which group set it. Only group 2 is italic here; -1 stands for true.
model::Settings defaults() {
    model::Settings s;
    s.CompanyName = fromUtf8("ＬＵＰＩＮＯ不動産");
    s.FontNames = {"G0", "G1", "G2", "G3", "G4"};
    s.FontItalic = {0, 0, -1, 0, 0};
    s.BackgroundFiles = {"BG01.WMF", "BG02.WMF", "BG03.WMF"};
    return s;
}

// The folder prefix ends in a slash because the file name is joined straight onto it. Tests using
// this helper compare the picture path as text, so no such file has to exist.
PrintImage compose(const BukkenRecord& r, const model::Settings& s = defaults()) {
    return ComposeSurface(r, s, "/app/");
}

// Card texts are CP932 while the literals in this file are UTF-8, so Japanese text has to be
// converted before a comparison. Plain ASCII texts are compared without it.
std::string u8(const std::string& cp932) {
    return model::cp932::toUtf8(cp932);
}

TEST(PrintImage, DesignHasAllElementsInOrder) {
    PrintImage card;
    // Stops the test if the count is wrong, since the fixed indexes below would then read other
    // elements or run past the end.
    ASSERT_EQ(card.elements().size(), 35u);
    EXPECT_EQ(card.elements().front().name, "Label21");
    EXPECT_EQ(card.elements()[17].name, "Label2");
    EXPECT_EQ(card.elements()[28].name, "Label17");
    EXPECT_EQ(card.elements()[29].name, "Label18");
    EXPECT_EQ(card.elements().back().name, "Label16");
    const CardElement& room = card.element("Label3");
    EXPECT_TRUE(room.italic);
    EXPECT_TRUE(room.opaqueFramed);
    EXPECT_TRUE(room.boxed());
    EXPECT_EQ(u8(room.face), "ＭＳ 明朝");
    EXPECT_EQ(u8(card.element("Label21").face), "ＭＳ ゴシック");
    EXPECT_EQ(u8(card.heading(19).text), "共益費");
    EXPECT_EQ(card.picture1().width, 8415);
    EXPECT_EQ(card.picture1().height, 5895);
    for (const CardElement& e : card.elements()) {
        EXPECT_TRUE(e.visible) << e.name;
        EXPECT_EQ(e.opaqueFramed, e.name == "Label3") << e.name;
        EXPECT_EQ(e.italic, e.name == "Label3") << e.name;
    }
    EXPECT_THROW(card.element("Label20"), std::out_of_range);
}

// One row of the size table: length of the name in CP932 bytes, expected font size in points,
// expected top edge in twips.
struct NameCase {
    std::size_t bytes;
    double size;
    int top;
};

class BuildingNameSize : public ::testing::TestWithParam<NameCase> {};

TEST_P(BuildingNameSize, BySjisByteLength) {
    const NameCase c = GetParam();
    BukkenRecord r = model::SampleRecord();
    // Full-width characters where possible, so bytes and characters differ.
    r.BuildingName = std::string(c.bytes % 2, 'A');
    // 17 bytes become one A and eight two-byte characters, 9 characters in all. Choosing the size
    // by characters would give 24 points there instead of the expected 21.
    for (std::size_t i = 0; i < c.bytes / 2; ++i)
        r.BuildingName += fromUtf8("ア");
    ASSERT_EQ(r.BuildingName.size(), c.bytes);
    const PrintImage card = compose(r);
    const CardElement& name = card.element("Label2");
    EXPECT_DOUBLE_EQ(name.fontSize, c.size);
    EXPECT_EQ(name.top, c.top);
    EXPECT_EQ(name.text, r.BuildingName);
}

// The pairs 16/17, 18/19, 22/23 and 26/27 stand on both sides of each change of size, so a limit
// moved by one byte fails. The top edge moves down as the type shrinks, but stays at 480 from 15
// to 13.5 points. An empty name gets the smallest size, not the largest.
INSTANTIATE_TEST_SUITE_P(Table, BuildingNameSize,
                         ::testing::Values(NameCase{0, 13.5, 480}, NameCase{1, 24, 360},
                                           NameCase{16, 24, 360}, NameCase{17, 21, 420},
                                           NameCase{18, 21, 420}, NameCase{19, 18, 450},
                                           NameCase{22, 18, 450}, NameCase{23, 15, 480},
                                           NameCase{26, 15, 480}, NameCase{27, 13.5, 480},
                                           NameCase{60, 13.5, 480}));

TEST(Compose, SampleProperty) {
    const PrintImage card = compose(model::SampleRecord());
    EXPECT_EQ(card.element("Label21").text, "      ");
    EXPECT_EQ(card.picture1().pictureFile, "/app/BG02.WMF");
    EXPECT_EQ(u8(card.element("Label17").text), "マンション");
    EXPECT_EQ(card.element("Label18").text, card.element("Label17").text);
    EXPECT_EQ(u8(card.element("Label3").text), " 102号室 ");
    EXPECT_EQ(card.element("Label4").text, "2LDK ");
    EXPECT_EQ(card.element("Label5").text, "50,000 ");
    EXPECT_EQ(u8(card.element("Label6").text), "相鉄");
    EXPECT_EQ(u8(card.element("Label7").text), "鶴ヶ峰");
    EXPECT_EQ(card.element("Label8").text, "2 ");
    EXPECT_EQ(card.element("Label9").text, "1 ");
    EXPECT_EQ(card.element("Label10").text, "2,000 ");
    EXPECT_EQ(card.element("Label11").text, "8,000 ");
    EXPECT_EQ(u8(card.element("Label15").text), "バス停 白根高校前");
    EXPECT_EQ(card.element("Label16").text, "5 ");
    EXPECT_EQ(u8(card.element("Label19").text), "ＬＵＰＩＮＯ不動産");
    EXPECT_EQ(card.element("Label14").text, model::SampleRecord().Facilities);
    EXPECT_EQ(u8(card.heading(1).text), "家\r\n賃");
    EXPECT_EQ(u8(card.heading(7).text), "最\r\n寄\r\n駅");
    EXPECT_EQ(u8(card.heading(13).text), "所\r\n在\r\n地");
    // These are the headings that other tests expect to be hidden or blanked: line and station (8,
    // 9), walking time (10), parking (12, 14) and fee (16, 19). The sample fills all those fields,
    // so all of them show.
    for (int n : {8, 9, 10, 12, 14, 16, 19})
        EXPECT_TRUE(card.heading(n).visible) << n;
}

TEST(Compose, KindPicksBackgroundAndText) {
    const char* texts[] = {"アパート", "マンション", "貸家"};
    const char* files[] = {"/app/BG01.WMF", "/app/BG02.WMF", "/app/BG03.WMF"};
    for (int k = 0; k < 3; ++k) {
        BukkenRecord r = model::SampleRecord();
        r.Kind = static_cast<std::int16_t>(k);
        const PrintImage card = compose(r);
        EXPECT_EQ(card.picture1().pictureFile, files[k]);
        EXPECT_EQ(u8(card.element("Label17").text), texts[k]);
        EXPECT_EQ(u8(card.element("Label18").text), texts[k]);
    }
    // Just below the range, just past it and far outside: an unknown kind leaves the picture path
    // and both kind texts empty and must not index the three backgrounds.
    for (std::int16_t k : {-1, 3, 999}) {
        BukkenRecord r = model::SampleRecord();
        r.Kind = k;
        const PrintImage card = compose(r);
        EXPECT_EQ(card.picture1().pictureFile, "");
        EXPECT_EQ(card.element("Label17").text, "");
        EXPECT_EQ(card.element("Label18").text, "");
    }
}

// The settings name a background as a case-blind file system would: the
// card finds the file whatever the case of its letters.
TEST(Compose, BackgroundFoundWhateverTheCaseOfItsName) {
    struct Case {
        std::vector<std::string> files; // UTF-8, in the application folder
        const char* stored;             // BackgroundFiles(0), UTF-8
        const char* found;              // file the card shows; "" = none
    };
    // An exact name wins over one that differs in case (third and fourth rows). With two inexact
    // candidates the expected one is first in byte order, capital B before small b, whatever order
    // the folder lists them in. Full-width letters are matched without regard to case too, while a
    // longer name such as bg04.wmf.bak is no match. The rows with two spellings need a file system
    // that keeps them apart.
    const Case cases[] = {
        {{"bg04.bmp"}, "BG04.BMP", "bg04.bmp"},
        {{"Bg04.Wmf"}, "bg04.wmf", "Bg04.Wmf"},
        {{"BG04.WMF", "bg04.wmf"}, "BG04.WMF", "BG04.WMF"},
        {{"BG04.WMF", "bg04.wmf"}, "bg04.wmf", "bg04.wmf"},
        {{"bg04.wmf", "Bg04.wmf"}, "BG04.WMF", "Bg04.wmf"},
        {{"ｂｇ背景.bmp"}, "ＢＧ背景.BMP", "ｂｇ背景.bmp"},
        {{"bg04.wmf"}, "BG05.WMF", ""},
        {{"bg04.wmf.bak"}, "BG04.WMF", ""},
        {{}, "BG07.WMF", ""}, // a folder of that name
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const std::string& f : c.files)
            std::ofstream(dir.path() / f) << "x";
        // Made for every row, but it matters for the last: the name matches BG07.WMF apart from
        // case, yet a folder must not be taken for a picture.
        std::filesystem::create_directory(dir.path() / "bg07.wmf");
        model::Settings s = defaults();
        s.BackgroundFiles[0] = fromUtf8(c.stored);
        BukkenRecord r = model::SampleRecord();
        // Kind 0 selects BackgroundFiles[0], the entry changed above; the sample's own kind would
        // pick the second.
        r.Kind = 0;
        const std::string shown = ComposeSurface(r, s, dir.prefix()).picture1().pictureFile;
        // Without a match the path keeps the name as stored, so the card still tells which file
        // was wanted. The name goes in as CP932, but the path comes back in UTF-8.
        const std::string expected = dir.prefix() + (*c.found ? c.found : c.stored);
        EXPECT_EQ(shown, expected) << c.stored;
        EXPECT_EQ(std::filesystem::exists(shown), *c.found != 0) << c.stored;
    }
    // A missing application folder is no reason to fail.
    EXPECT_EQ(BackgroundPath("/no/such/folder/", fromUtf8("BG01.WMF")), "/no/such/folder/BG01.WMF");
}

// A background name from the settings file is one file of the application
// folder, never a path: "../../dev/zero" must not be opened.
TEST(Compose, ABackgroundNameThatIsAPathGivesNoPicture) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    // This file really exists, so the empty result for sub/BG01.WMF comes from the form of the
    // name and not from a failed search. A plain name that is not found would keep its path
    // instead.
    std::ofstream(dir.path() / "sub" / "BG01.WMF") << "x";
    for (const char* name : {"../../dev/zero", "/dev/zero", "sub/BG01.WMF", "..", ".", ""}) {
        model::Settings s = defaults();
        s.BackgroundFiles[0] = fromUtf8(name);
        BukkenRecord r = model::SampleRecord();
        r.Kind = 0;
        EXPECT_EQ(ComposeSurface(r, s, dir.prefix()).picture1().pictureFile, "") << name;
    }
}

TEST(Compose, EmptyRoomHidesTheBox) {
    BukkenRecord r = model::SampleRecord();
    r.RoomNo.clear();
    // Label3 is the framed element, so the whole element is hidden; a rent of zero only empties
    // its text.
    EXPECT_FALSE(compose(r).element("Label3").visible);
}

TEST(Compose, RentZeroKeepsHeading) {
    BukkenRecord r = model::SampleRecord();
    r.Rent = 0;
    const PrintImage card = compose(r);
    EXPECT_EQ(card.element("Label5").text, "");
    EXPECT_TRUE(card.element("Label5").visible);
    EXPECT_EQ(u8(card.heading(1).text), "家\r\n賃");
}

// Digits are grouped in threes, also behind a minus sign. A parking fee of zero prints as "0 ",
// unlike a rent of zero, which prints nothing.
TEST(Compose, LargeAndNegativeAmountsGroup) {
    BukkenRecord r = model::SampleRecord();
    r.Rent = 1234567;
    r.FeeAmount = -1500;
    r.ParkingFee = 0;
    const PrintImage card = compose(r);
    EXPECT_EQ(card.element("Label5").text, "1,234,567 ");
    EXPECT_EQ(card.element("Label10").text, "-1,500 ");
    EXPECT_EQ(card.element("Label11").text, "0 ");
}

// Shared by the fee and parking tests; the parking rows leave heading empty and do not check it.
struct KindCase {
    std::int16_t kind;
    bool shown;
    const char* heading; // UTF-8, for the fee
};

// Kind 0 hides the amount together with its name (heading 19) and its unit (heading 16). Kind 2
// renames the heading; an unknown kind such as 7 shows everything but keeps the design's heading.
TEST(Compose, FeeKinds) {
    const KindCase cases[] = {
        {0, false, "共益費"}, {1, true, "共益費"}, {2, true, "管理費"}, {7, true, "共益費"}};
    for (const KindCase& c : cases) {
        BukkenRecord r = model::SampleRecord();
        r.FeeKind = c.kind;
        const PrintImage card = compose(r);
        EXPECT_EQ(card.element("Label10").visible, c.shown) << c.kind;
        EXPECT_EQ(card.heading(19).visible, c.shown) << c.kind;
        EXPECT_EQ(card.heading(16).visible, c.shown) << c.kind;
        EXPECT_EQ(u8(card.heading(19).text), c.heading) << c.kind;
        // Any other kind changes nothing: the amount stays empty.
        EXPECT_EQ(card.element("Label10").text, c.kind == 1 || c.kind == 2 ? "2,000 " : "")
            << c.kind;
    }
}

// Any kind but 0 shows the parking elements, even a negative one, but only 1 and 2 fill in the
// amount.
TEST(Compose, ParkingKinds) {
    const KindCase cases[] = {{0, false, ""}, {1, true, ""}, {2, true, ""}, {-3, true, ""}};
    for (const KindCase& c : cases) {
        BukkenRecord r = model::SampleRecord();
        r.ParkingKind = c.kind;
        const PrintImage card = compose(r);
        EXPECT_EQ(card.element("Label11").visible, c.shown) << c.kind;
        EXPECT_EQ(card.heading(12).visible, c.shown) << c.kind;
        EXPECT_EQ(card.heading(14).visible, c.shown) << c.kind;
        EXPECT_EQ(card.element("Label11").text, c.kind == 1 || c.kind == 2 ? "8,000 " : "")
            << c.kind;
    }
}

TEST(Compose, EmptyLineStationBusStop) {
    BukkenRecord r = model::SampleRecord();
    r.RailLine.clear();
    r.Station.clear();
    r.BusStop.clear();
    const PrintImage card = compose(r);
    EXPECT_EQ(card.element("Label6").text, "");
    EXPECT_EQ(card.heading(8).text, "");
    EXPECT_EQ(card.element("Label7").text, "");
    EXPECT_EQ(card.heading(9).text, "");
    // Without a bus stop the element does not go blank: it reads as "on foot", so the minutes
    // beside it still make sense.
    EXPECT_EQ(u8(card.element("Label15").text), "徒歩");

    // Starts again from the full sample to show that line and station are handled separately: only
    // the empty station loses its heading.
    r = model::SampleRecord();
    r.Station.clear();
    const PrintImage onlyLine = compose(r);
    EXPECT_EQ(u8(onlyLine.heading(8).text), "線");
    EXPECT_EQ(onlyLine.heading(9).text, "");
}

TEST(Compose, WalkZeroBlanksUnit) {
    BukkenRecord r = model::SampleRecord();
    r.WalkMinutes = 0;
    r.BusMinutes = 42;
    const PrintImage card = compose(r);
    EXPECT_EQ(card.element("Label16").text, "0 ");
    EXPECT_EQ(card.heading(10).text, "");
    // Bus minutes appear nowhere on the card. 42 was set above so that its digits would stand out
    // in any element's text.
    for (const CardElement& e : card.elements())
        EXPECT_EQ(e.text.find("42"), std::string::npos) << e.name;
}

// Whole months print without a decimal point and half months with one digit after it. Zero prints
// as "0 " and does not blank the field.
TEST(Compose, MonthsAsPeopleReadThem) {
    BukkenRecord r = model::SampleRecord();
    r.DepositMonths = 0.5f;
    r.KeyMoneyMonths = 0;
    PrintImage card = compose(r);
    EXPECT_EQ(card.element("Label8").text, "0.5 ");
    EXPECT_EQ(card.element("Label9").text, "0 ");
    r.DepositMonths = 1.5f;
    r.KeyMoneyMonths = 12;
    card = compose(r);
    EXPECT_EQ(card.element("Label8").text, "1.5 ");
    EXPECT_EQ(card.element("Label9").text, "12 ");
}

TEST(Compose, TwoCardsShareNothing) {
    BukkenRecord first = model::SampleRecord();
    first.RoomNo.clear();
    first.FeeKind = 2;
    first.ParkingKind = 0;
    first.RailLine.clear();
    first.WalkMinutes = 0;
    first.BuildingName = "X";
    const PrintImage a = compose(first);
    // Makes sure the first card really differs from the second, whose top is 480; otherwise the
    // check of Label2 further down would prove nothing.
    ASSERT_EQ(a.element("Label2").top, 360);

    BukkenRecord second = model::SampleRecord();
    second.BuildingName = std::string(30, 'N');
    const PrintImage b = compose(second);
    // This card is composed after the first one as well, so anything left over could be in both
    // and still compare equal. The checks against fixed values below cover that case.
    const PrintImage fresh = compose(second);
    EXPECT_EQ(b.elements(), fresh.elements());
    EXPECT_TRUE(b.element("Label3").visible);
    EXPECT_TRUE(b.element("Label11").visible);
    EXPECT_EQ(u8(b.heading(19).text), "共益費");
    EXPECT_EQ(u8(b.heading(8).text), "線");
    EXPECT_EQ(u8(b.heading(10).text), "分");
    EXPECT_EQ(b.element("Label2").top, 480);
    EXPECT_EQ(u8(b.heading(1).text), "家\r\n賃"); // turned once, not twice
}

TEST(ApplyCardFonts, GroupsFacesAndItalics) {
    model::Settings s = defaults();
    // Groups 0 and 3 are italic here, a different choice from defaults, so the expected result
    // below is g == 0 || g == 3.
    s.FontItalic = {-1, 0, 0, -1, 0};
    const PrintImage card = compose(model::SampleRecord(), s);
    // A newly constructed card holds the untouched design with its elements in the same order, so
    // index i names the same element in both.
    const PrintImage design;
    for (std::size_t i = 0; i < card.elements().size(); ++i) {
        const CardElement& e = card.elements()[i];
        const CardElement& d = design.elements()[i];
        EXPECT_EQ(e.bold, d.bold) << e.name;
        // The size of Label2 follows the length of the building name and may therefore differ from
        // the design.
        if (e.name != "Label2") {
            EXPECT_EQ(e.fontSize, d.fontSize) << e.name;
        }
        // An element with no tag, or with the tag "0*", belongs to no font group and keeps the
        // design's face and italics.
        if (e.tag.empty() || e.tag == "0*") {
            EXPECT_EQ(e.face, d.face) << e.name;
            EXPECT_EQ(e.italic, d.italic) << e.name;
            continue;
        }
        // The first character of the tag is the group number: a tag beginning with 3 gives face G3
        // and the italic flag of group 3.
        const int g = e.tag[0] - '0';
        EXPECT_EQ(e.face, "G" + std::to_string(g)) << e.name;
        EXPECT_EQ(e.italic, g == 0 || g == 3) << e.name;
    }
    const CardElement& room = card.element("Label3");
    EXPECT_EQ(u8(room.face), "ＭＳ 明朝");
    EXPECT_TRUE(room.italic);
    EXPECT_DOUBLE_EQ(room.fontSize, 13.5);
    EXPECT_EQ(u8(card.element("Label21").face), "ＭＳ ゴシック");
    EXPECT_FALSE(card.element("Label21").italic);
}

// Label3 is the only italic element in the design and lies outside the groups, so switching every
// group to upright must leave it italic.
TEST(ApplyCardFonts, UprightGroupsClearDesignItalicOnlyInGroups) {
    model::Settings s = defaults();
    s.FontItalic = {0, 0, 0, 0, 0};
    const PrintImage card = compose(model::SampleRecord(), s);
    for (const CardElement& e : card.elements())
        EXPECT_EQ(e.italic, e.name == "Label3") << e.name;
}

// CR LF goes between characters, with none after the last. In the final case the half-width kana
// takes one byte and the kanji two, so a split at every byte or every second byte would break it.
TEST(VerticalText, CountsCharactersNotBytes) {
    EXPECT_EQ(VerticalText(""), "");
    EXPECT_EQ(VerticalText("A"), "A");
    EXPECT_EQ(VerticalText("AB"), "A\r\nB");
    EXPECT_EQ(u8(VerticalText(fromUtf8("備考"))), "備\r\n考");
    EXPECT_EQ(u8(VerticalText(fromUtf8("ｱ家"))), "ｱ\r\n家");
}

// Print arithmetic.

TEST(PrintGeometry, CardRectAtScales) {
    // Margins are in millimetres and edges in tenths of one. The figures fit 567 twips to the
    // centimetre: 8415 / 5.67 = 1484.1, giving 1484. The size is rounded after scaling: at 2.0 the
    // height is 11790 / 5.67 = 2079.4, giving 2079, not twice 1040. The margin is then added to
    // both edges: 100 + 1484 = 1584.
    struct Case {
        double scale;
        int left, top;
        CardRect want;
    } cases[] = {
        {1.0, 0, 0, {0, 0, 1484, 1040}},
        {2.0, 0, 0, {0, 0, 2968, 2079}},
        {1.0, 10, 5, {100, 50, 1584, 1090}},
        {static_cast<double>(1.5f), 3, 0, {30, 0, 2256, 1560}},
    };
    for (const Case& c : cases) {
        const auto r = FitCardRect(ComputeCardRect(8415, 5895, c.scale, c.left, c.top), 3000, 3000);
        ASSERT_TRUE(r) << c.scale;
        EXPECT_EQ(*r, c.want) << c.scale;
    }
}

TEST(PrintGeometry, FitTestBeforeNarrowing) {
    const WideRect r = ComputeCardRect(8415, 5895, 1.0, 0, 0);
    EXPECT_TRUE(FitCardRect(r, 1484, 1040)); // exactly on the edge fits
    EXPECT_FALSE(FitCardRect(r, 1483.9, 1040));
    EXPECT_FALSE(FitCardRect(r, 1484, 1039.9));
    // 99.9 times would wrap 16 bits; it is refused, not wrapped into range.
    const WideRect huge = ComputeCardRect(8415, 5895, 99.9, 0, 0);
    EXPECT_GT(huge.right, 32767);
    EXPECT_FALSE(FitCardRect(huge, 2100, 2970));
    // The page is far larger than the card here, so only the 16-bit limit can refuse it: 8415 *
    // 99.9 / 5.67 is about 148264, well above 32767.
    EXPECT_FALSE(FitCardRect(huge, 1e9, 1e9));
    // A margin alone can be too big.
    EXPECT_FALSE(FitCardRect(ComputeCardRect(8415, 5895, 1.0, 9999, 0), 2100, 2970));
}

TEST(PrintGeometry, OriginsAndRounding) {
    const PrintOrigin o = MakePrintOrigin(1200, 1200, 10, 5);
    EXPECT_DOUBLE_EQ(o.twipsPerPixelX, 1.2);
    EXPECT_EQ(o.marginX, 472); // 472.5 to even
    EXPECT_EQ(o.marginY, 236); // 236.25
    // The two resolutions differ, so x uses 1.2 twips to the pixel and y 2.4; mixing up the axes
    // would show in the next two lines.
    const PrintOrigin none = MakePrintOrigin(1200, 600, 0, 0);
    EXPECT_EQ(PrintX(none, 4875, 1.0), 4062); // 4062.5 to even
    EXPECT_EQ(PrintY(none, 4875, 1.0), 2031); // 2031.25
    EXPECT_EQ(PrintX(none, 3, 1.0), 2);       // 2.5 to even
    EXPECT_EQ(PrintX(none, 9, 1.0), 8);       // 7.5 to even
    // The margin is already rounded when it is added. Adding the unrounded 472.5 and 4062.5 would
    // give 4535.
    EXPECT_EQ(PrintX(o, 4875, 1.0), 4534);    // 472 + 4062.5 to even
    // Scaling comes before rounding: 9750 / 1.2 is exactly 8125, while doubling the rounded 4062
    // would give 8124.
    EXPECT_EQ(PrintX(none, 4875, 2.0), 8125);
    EXPECT_EQ(CornerEllipse(1.0), 20);
    EXPECT_EQ(CornerEllipse(2.0), 40);
    EXPECT_EQ(CornerEllipse(1.125), 22); // 22.5 to even
}

// Each CR LF pair ends a line, so n pairs give n + 1 lines, and an empty text still gives one
// empty line. A CR or LF on its own stays in the text.
TEST(PrintGeometry, LinesSplitOnlyAtCrLf) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(SplitPrintLines(""), V{""});
    EXPECT_EQ(SplitPrintLines("a"), V{"a"});
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators between macro arguments.
    EXPECT_EQ(SplitPrintLines("a\r\nb\r\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitPrintLines("a\r\r\nb"), (V{"a\r", "b"}));
    EXPECT_EQ(SplitPrintLines("a\r\n"), (V{"a", ""}));
    EXPECT_EQ(SplitPrintLines("a\r\n\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitPrintLines("a\nb\rc"), V{"a\nb\rc"});
}

} // namespace
} // namespace mimosa::test
