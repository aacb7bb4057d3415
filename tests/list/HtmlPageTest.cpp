/*
 * Checks the HTML page made from a property record and the shop's settings, first as a string in
 * memory and then as a file in an export folder. One sample record must give the fixture's bytes
 * exactly; most other page tests change a few fields of it and look at the lines affected. That
 * works because the layout has a fixed 79 lines, one fewer only when the transaction text is
 * empty, so a line number identifies a field. Records and pages hold CP932 while the literals here
 * are UTF-8, so text is converted on the way in and usually back again for comparison.
 */
#include "list/HtmlPage.h"
#include "model/AtomicFile.h"
#include "model/Cp932.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace mimosa::test {

namespace fs = std::filesystem;

namespace {

std::string sj(std::string_view utf8) {
    return model::cp932::fromUtf8(utf8);
}

list::PageSettings shopSettings() {
    return {sj("ＬＵＰＩＮＯ不動産"), "info@lupino.example.jp"};
}

model::BukkenRecord sample() {
    model::BukkenRecord r = model::SampleRecord();
    r.Code = "A01B02";
    return r;
}

// Lines split at CR LF only; a lone CR stays inside its line.
std::vector<std::string> lines(const std::string& page) {
    // For "a\r\nb\r\n" the finds hit 1 and 4, from moves to 3 and then 6, and the result is "a",
    // "b". Since from then equals the size, nothing was left over; text without a final CR LF is
    // not returned but reported by the check at the end.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        auto at = page.find("\r\n", from);
        if (at == std::string::npos)
            break;
        out.push_back(page.substr(from, at - from));
        from = at + 2;
    }
    EXPECT_EQ(from, page.size()) << "text after the last CR LF";
    return out;
}

} // namespace

TEST(HtmlPage, SamplePageEqualsHandWrittenFixture) {
    const std::string expected = ReadFile(fs::path(MIMOSA_FIXTURES) / "list/fixtures/A01B02.htm");
    ASSERT_FALSE(expected.empty());
    const std::string page = list::PropertyPage(sample(), shopSettings());

    // The comparison by line, in UTF-8, makes a failure readable; the one on the whole page
    // afterwards is the strict one, since it sees the bytes themselves.
    auto want = lines(expected), got = lines(page);
    ASSERT_EQ(got.size(), 79u);
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i)
        EXPECT_EQ(model::cp932::toUtf8(got[i]), model::cp932::toUtf8(want[i])) << "line " << i + 1;
    EXPECT_EQ(page, expected);
}

TEST(HtmlPage, WritesPageNamedAfterTheCodeIntoTheExportFolder) {
    TempDir dir;
    // The folder already holds a page of that name, so the test also shows that it is replaced,
    // and the listing at the end that no second file is left beside it.
    std::ofstream(dir.path() / "A01B02.htm") << "old page";
    auto result = list::WritePropertyPage(sample(), dir.prefix(), shopSettings());
    ASSERT_EQ(result.outcome, list::PageResult::Outcome::Written) << result.error;
    EXPECT_EQ(result.path, dir.prefix() + "A01B02.htm");
    EXPECT_EQ(ReadFile(dir.path() / "A01B02.htm"),
              ReadFile(fs::path(MIMOSA_FIXTURES) / "list/fixtures/A01B02.htm"));
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"A01B02.htm"});
}

TEST(HtmlPage, BytesAreCp932WithCrLfAndNoDeclaration) {
    const std::string page = list::PropertyPage(sample(), shopSettings());
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(page.rfind("<HTML>\r\n", 0), 0u) << "no byte-order mark before <HTML>";
    EXPECT_EQ(page.find("charset"), std::string::npos);
    EXPECT_EQ(page.find("CHARSET"), std::string::npos);
    bool valid = false;
    model::cp932::toUtf8(page, &valid);
    EXPECT_TRUE(valid);
    for (std::size_t i = 0; i < page.size(); ++i) {
        // A lone CR is allowed, as field text may contain one; only an LF without a CR before it
        // fails.
        if (page[i] == '\n') {
            ASSERT_EQ(page[i - 1], '\r') << "bare LF at byte " << i;
        }
    }
}

// One change to the sample record or settings and the lines it must produce. Line numbers count
// from 1, as in an editor, and the test subtracts 1 to index.
struct LineCase {
    const char* name;
    std::function<void(model::BukkenRecord&, list::PageSettings&)> change;
    std::vector<std::pair<int, std::string>> expected; // line number, UTF-8 text
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlPageLines : public testing::TestWithParam<LineCase> {};

TEST_P(HtmlPageLines, ShowsTheRecordAsTheLayoutSays) {
    model::BukkenRecord r = sample();
    list::PageSettings s = shopSettings();
    GetParam().change(r, s);
    auto got = lines(list::PropertyPage(r, s));
    // This must stop the test on a mismatch, because the loop below indexes by line number without
    // a check of its own.
    ASSERT_EQ(got.size(), 79u);
    for (const auto& [number, text] : GetParam().expected)
        EXPECT_EQ(model::cp932::toUtf8(got[static_cast<std::size_t>(number - 1)]), text)
            << "line " << number;
}

// The label line of a row; its label piece follows.
const std::string Label = R"(<TR BGCOLOR="#FFFFFF"><TD BGCOLOR="#00FFFF" ALIGN="CENTER")";

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlPageLines,
    testing::Values(
        LineCase{"LowerCaseCode",
                 [](auto& r, auto&) { r.Code = "a01b02"; },
                 {{21, R"(<IMG SRC="a01b02.jpg"></TD>)"},
                  {24, "<TD>A01B02-102</TD></TR>"},
                  {30, R"(<TD><A HREF="a01b02_1.gif">2LDK</A></TD></TR>)"}}},
        // Case changes touch ASCII letters only; katakana stay as they are.
        LineCase{"HalfWidthKatakanaCode",
                 [](auto& r, auto&) { r.Code = sj("ｱｲb01 "); },
                 {{21, R"(<IMG SRC="ｱｲb01.jpg"></TD>)"},
                  {24, "<TD>ｱｲB01-102</TD></TR>"},
                  {30, R"(<TD><A HREF="ｱｲb01_1.gif">2LDK</A></TD></TR>)"}}},
        LineCase{"ShortCodeKeepsNoPadding",
                 [](auto& r, auto&) { r.Code = "X9    "; },
                 {{21, R"(<IMG SRC="x9.jpg"></TD>)"}, {24, "<TD>X9-102</TD></TR>"}}},
        LineCase{"FeeKindNone",
                 [](auto& r, auto&) { r.FeeKind = 0; },
                 {{35, Label + ">共益費</TD>"}, {36, "<TD>なし</TD></TR>"}}},
        LineCase{"FeeKindManagement",
                 [](auto& r, auto&) { r.FeeKind = 2; },
                 {{35, Label + ">管理費</TD>"}, {36, "<TD>2,000円</TD></TR>"}}},
        LineCase{"FeeZero", [](auto& r, auto&) { r.FeeAmount = 0; }, {{36, "<TD>円</TD></TR>"}}},
        LineCase{
            "ParkingNone", [](auto& r, auto&) { r.ParkingKind = 0; }, {{48, "<TD>　</TD></TR>"}}},
        LineCase{"ParkingNearby",
                 [](auto& r, auto&) {
                     r.ParkingKind = 2;
                     r.ParkingFee = 8000;
                 },
                 {{48, "<TD>近隣 8,000円</TD></TR>"}}},
        LineCase{"RentZero", [](auto& r, auto&) { r.Rent = 0; }, {{33, "<TD>円</TD></TR>"}}},
        LineCase{"RentSevenDigits",
                 [](auto& r, auto&) { r.Rent = 1234567; },
                 {{33, "<TD>1,234,567円</TD></TR>"}}},
        LineCase{"EmptyRoom",
                 [](auto& r, auto&) { r.RoomNo = ""; },
                 {{24, "<TD>A01B02-</TD></TR>"}, {27, "<TD>　</TD></TR>"}}},
        LineCase{"RoomWithTrailingSpaces",
                 [](auto& r, auto&) { r.RoomNo = "3F  "; },
                 {{24, "<TD>A01B02-3F</TD></TR>"}, {27, "<TD>3F号室</TD></TR>"}}},
        LineCase{"RemarksEndingInLineBreak",
                 [](auto& r, auto&) {
                     r.Facilities = sj("エアコン");
                     r.Remarks = sj("南向き") + "\r\n";
                 },
                 {{51, "<TD>エアコン<BR>南向き<BR></TD></TR>"}}},
        LineCase{"RemarksLeadingBreaksDropped",
                 [](auto& r, auto&) {
                     // With no facilities there is nothing to separate, so the cell starts with
                     // the remarks and not with a <BR>.
                     r.Facilities = "";
                     r.Remarks = sj("南向き");
                 },
                 {{51, "<TD>南向き</TD></TR>"}}},
        LineCase{"AddressWithParagraphBreak",
                 [](auto& r, auto&) { r.Address = sj("横浜市") + "\r\r\n" + sj("旭区"); },
                 {{42, "<TD>横浜市\r 旭区</TD></TR>"}}},
        LineCase{"AddressLeadingBreaksDropped",
                 [](auto& r, auto&) { r.Address = "\r\n\r\n" + sj("横浜市") + "\r\n"; },
                 {{42, "<TD>横浜市 </TD></TR>"}}},
        LineCase{"NoBusStop",
                 [](auto& r, auto&) { r.BusStop = "   "; },
                 {{45, "<TD>相鉄線　鶴ヶ峰駅　徒歩5分</TD></TR>"}}},
        LineCase{"LayoutUpperCase",
                 [](auto& r, auto&) { r.Layout = sj("３ｌｄｋ＋s "); },
                 {{30, R"(<TD><A HREF="a01b02_1.gif">３ＬＤＫ＋S</A></TD></TR>)"}}},
        LineCase{"FractionalMonths",
                 [](auto& r, auto&) {
                     // Half months show a decimal, and zero is written out as 0ヶ月, unlike a zero
                     // rent, which loses its digits.
                     r.DepositMonths = 1.5f;
                     r.KeyMoneyMonths = 0;
                 },
                 {{39, "<TD>1.5ヶ月・0ヶ月</TD></TR>"}}},
        LineCase{"CompanyTrimmedMailFromSettings",
                 [](auto&, auto& s) {
                     s.CompanyName = sj("ミモザ住宅  ");
                     s.ContactMailAddress = "shop@example.com";
                 },
                 {{63, R"(<FONT SIZE="5" COLOR="#008000"><B>ミモザ住宅　</B></FONT>)"},
                  {66, R"(<A HREF="mailto:shop@example.com">)"},
                  {68, R"(<FONT SIZE="3" COLOR="#800000">shop@example.com</A></FONT>)"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The title (line 4) and the line on the type of transaction (line 54) are
// the shop's own; the defaults give the fixture's bytes.
TEST(HtmlPage, TitleAndTransactionLineFromTheSettings) {
    const std::string fixture = ReadFile(fs::path(MIMOSA_FIXTURES) / "list/fixtures/A01B02.htm");
    const std::vector<std::string> fixed = lines(fixture);
    ASSERT_EQ(fixed.size(), 79u);
    const struct {
        const char* name;
        std::string title, type;   // CP932
        std::string line4, line54; // UTF-8; no line 54 when empty
    } cases[] = {
        {"changed title", sj("ミモザ不動産"), sj("＜取引態様＞　専任媒介"),
         "<TITLE>ミモザ不動産</TITLE>", "　　<FONT SIZE=\"2\">＜取引態様＞　専任媒介</FONT><BR>"},
        {"another transaction", sj("相鉄沿線不動産情報"), sj("＜取引態様＞　仲介"),
         "<TITLE>相鉄沿線不動産情報</TITLE>", "　　<FONT SIZE=\"2\">＜取引態様＞　仲介</FONT><BR>"},
        {"markup in both", "<b>A&B</b>", "\"x\" <i>", "<TITLE>&lt;b&gt;A&amp;B&lt;/b&gt;</TITLE>",
         "　　<FONT SIZE=\"2\">&quot;x&quot; &lt;i&gt;</FONT><BR>"},
        {"empty title", "", sj("＜取引態様＞　専任媒介"), "<TITLE></TITLE>",
         "　　<FONT SIZE=\"2\">＜取引態様＞　専任媒介</FONT><BR>"},
        {"empty transaction", sj("相鉄沿線不動産情報"), "", "<TITLE>相鉄沿線不動産情報</TITLE>",
         ""},
    };
    for (const auto& c : cases) {
        list::PageSettings s = shopSettings();
        s.PageTitle = c.title;
        s.TransactionType = c.type;
        const std::vector<std::string> got = lines(list::PropertyPage(sample(), s));
        // Every other line is the fixture's, one earlier after a missing line 54.
        std::vector<std::string> want = fixed;
        want[3] = sj(c.line4.c_str());
        if (c.line54.empty())
            want.erase(want.begin() + 53);
        else
            want[53] = sj(c.line54.c_str());
        ASSERT_EQ(got.size(), want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(model::cp932::toUtf8(got[i]), model::cp932::toUtf8(want[i]))
                << c.name << ", line " << i + 1;
    }
    // The defaults are the fixture's texts.
    EXPECT_EQ(list::PropertyPage(
                  sample(), list::PageSettings{sj("ＬＵＰＩＮＯ不動産"), "info@lupino.example.jp"}),
              fixture);
}

TEST(HtmlPage, MarkupInFieldsIsShownAsText) {
    model::BukkenRecord r = sample();
    r.BuildingName = "<script>alert(\"x\")</script>";
    r.Remarks = "A&B <b>";
    r.Address = "1 > 0";
    list::PageSettings s = shopSettings();
    s.CompanyName = "R&D";
    auto got = lines(list::PropertyPage(r, s));
    ASSERT_EQ(got.size(), 79u);
    EXPECT_EQ(
        got[10],
        R"(<FONT SIZE="6" COLOR="#808080">&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;</FONT>)");
    // Only the field's own characters are escaped. The <BR> tags that stand for line breaks stay
    // markup, while the <b> typed into the remarks becomes text.
    EXPECT_EQ(
        model::cp932::toUtf8(got[50]),
        "<TD>鉄筋コンクリート<BR>４階建\r<BR>６畳、4.5帖、台所<BR><BR>A&amp;B &lt;b&gt;</TD></TR>");
    EXPECT_EQ(got[41], "<TD>1 &gt; 0</TD></TR>");
    EXPECT_NE(got[62].find("R&amp;D"), std::string::npos);
}

// In CP932 the second byte of a character can equal an ASCII one such as "\" or "|", so the text
// has to be walked by character. The bytes of <, >, & and the double quote are never valid second
// bytes, so after a stray first byte they still count as markup: "\x83<" becomes "\x83&lt;".
TEST(HtmlPage, EscapeWalksCharactersNotBytes) {
    const std::string so = "\x83\x5C";   // ソ: trail byte equals "\"
    const std::string hyou = "\x95\x5C"; // 表
    const std::string bar = "\x83\x7C";  // trail byte equals "|"
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a&b", "a&amp;b"},
        {"<>\"&", "&lt;&gt;&quot;&amp;"},
        {so + hyou + bar, so + hyou + bar},
        {so + "<", so + "&lt;"},
        // a lead byte without its trail byte does not swallow the markup after it
        {"\x83<", "\x83&lt;"},
        {"\x83", "\x83"},
        {"'", "'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::HtmlEscape(c.in), c.out) << c.in;
}

// Refused are the empty name, two dots in a row anywhere, path separators, the characters Windows
// reserves, control characters including 0x7F, and a first byte without its second. A single dot
// is fine. "\x83\x5C" passes because its 0x5C is the second half of a character and no backslash.
TEST(HtmlPage, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {
        {"A01B02", true},   {"a01-b_2", true}, {"A.B", true},   {"\xB1\xB2\xB3", true},
        {"\x83\x5C", true}, {"", false},       {"../x", false}, {"..", false},
        {"A..B", false},    {"a/b", false},    {"a\\b", false}, {"a:b", false},
        {"a*b", false},     {"a?b", false},    {"a\"b", false}, {"a<b", false},
        {"a>b", false},     {"a|b", false},    {"a\tb", false}, {"a\rb", false},
        {"a\x7F", false},   {"a\x83", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(HtmlPage, KatakanaCodeNamesItsPageOnTheFileSystem) {
    TempDir dir;
    model::BukkenRecord r = sample();
    r.Code = sj("ｶﾅ01  ");
    auto result = list::WritePropertyPage(r, dir.prefix(), shopSettings());
    ASSERT_EQ(result.outcome, list::PageResult::Outcome::Written) << result.error;
    // The result's path is in CP932 like the record, while the name on disk is UTF-8; the code's
    // padding is in neither.
    EXPECT_EQ(result.path, dir.prefix() + sj("ｶﾅ01.htm"));
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"ｶﾅ01.htm"}); // UTF-8 on disk
    EXPECT_EQ(lines(ReadFile(dir.path() / "ｶﾅ01.htm"))[23], sj("<TD>ｶﾅ01-102</TD></TR>"));
}

TEST(HtmlPage, CodeThatIsNoPlainFileNameWritesNothing) {
    // The codes are padded to six characters as in a record, so the one of six spaces is empty
    // once trimmed. The folder export/a exists, so "a/b" must be refused for its name and not for
    // a missing folder. The listing starts at the root because "../x" would land beside export.
    for (const char* code : {"../x  ", "a/b   ", "      ", "..\\x  ", "a\r\nb  "}) {
        TempDir root;
        fs::create_directories(root.path() / "export" / "a");
        const std::string exportPath = root.prefix() + "export/";
        auto before = Listing(root.path());
        model::BukkenRecord r = sample();
        r.Code = code;
        auto result = list::WritePropertyPage(r, exportPath, shopSettings());
        EXPECT_EQ(result.outcome, list::PageResult::Outcome::UnsafeName) << code;
        EXPECT_EQ(Listing(root.path()), before) << code;
    }
}

TEST(HtmlPage, MissingFolderIsAFailureNotASuccess) {
    TempDir root;
    // The missing folder is not created either, which the empty listing confirms.
    auto result = list::WritePropertyPage(sample(), root.prefix() + "missing/", shopSettings());
    EXPECT_EQ(result.outcome, list::PageResult::Outcome::WriteFailed);
    EXPECT_TRUE(Listing(root.path()).empty());
}

TEST(HtmlPage, LowerCaseCodeKeepsItsCaseInTheFileName) {
    TempDir dir;
    model::BukkenRecord r = sample();
    r.Code = "a01b02";
    auto result = list::WritePropertyPage(r, dir.prefix(), shopSettings());
    ASSERT_EQ(result.outcome, list::PageResult::Outcome::Written) << result.error;
    // The page's name keeps the case of the code, although the property number printed inside the
    // page is in upper case.
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"a01b02.htm"});
}

} // namespace mimosa::test
