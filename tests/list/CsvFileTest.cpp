// CSV書出 and CSV取込 without a window: the bytes written, the rows libcsv
// gives back with their lines, the header, the checks of every row, and the
// round trip list → CSV → list.
#include "list/CsvFile.h"
#include "list/CsvImport.h"
#include "list/ListLines.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mimosa::test {

using list::CsvEncoding;

namespace {

// Records hold their texts as CP932 bytes while the literals here are UTF-8, so an expected field
// value or CP932 file goes through this first. Comparing a bare Japanese literal with a record's
// field would compare two different encodings.
std::string sj(std::string_view utf8) {
    return model::cp932::fromUtf8(utf8);
}

std::string fixture(const char* name) {
    return ReadFile(std::string(MIMOSA_FIXTURES) + "/list/fixtures/" + name);
}

// The 21 column names in file order, as UTF-8; the byte tests join a row to it and convert the
// whole. The position of a name is also the field index used with CsvHeader::column below: 物件名 is
// 4, 家賃 is 6, 敷金 is 7 and 備考 is 20.
const std::string Header =
    "予備,種類,物件コード,号室,物件名,間取,家賃(円),敷金(ヶ月),礼金(ヶ月),他費用,"
    "他費用金額(円),駐車場,駐車場料金(円),路線,最寄駅,徒歩(分),バス停,バス(分),所在地,付帯設備,"
    "備考\r\n";

// FitCode brings the code to its stored form, padded with blanks to six characters ("A01" becomes
// "A01   "). An empty code gives a blank one, which stands for a deleted slot in the tests below.
model::BukkenRecord sample(const std::string& code) {
    model::BukkenRecord r = model::SampleRecord();
    r.Code = model::FitCode(code);
    return r;
}

// The list order of the slots, as the list window shows them.
std::vector<int> listOrder(const std::vector<model::BukkenRecord>& records, int count) {
    list::ListLines lines;
    // A blank code marks a deleted slot and gets no line. Each line carries its slot number, so
    // the result can go straight to CsvContent, which takes slots and not line numbers.
    for (int i = 0; i < count; ++i)
        if (!model::IsBlankCode(records[static_cast<std::size_t>(i)].Code))
            lines.addRecord(records[static_cast<std::size_t>(i)], i);
    return lines.allSlots();
}

// Without a list there is nothing to match, so each accepted row counts as new. With one, all of
// its slots count as in use, because the count passed on is the vector's size.
list::CsvImport import(std::string_view bytes, const std::vector<model::BukkenRecord>& list = {},
                       const model::BukkenRecord& defaults = model::SampleRecord()) {
    return list::ReadCsvImport(bytes, list, static_cast<int>(list.size()), defaults);
}

} // namespace

// A cell is quoted when it holds a comma, a quote or a line break, or when it begins or ends with
// a blank or tab; quotes inside are doubled. An empty field gives an empty cell and not a pair of
// quotes.
TEST(CsvCell, QuotesOnlyWhatNeedsIt) {
    struct Case {
        std::string field, cell;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {sj("サンプル"), sj("サンプル")},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"one\r\ntwo", "\"one\r\ntwo\""},
        {"one\r\r\ntwo", "\"one\r\r\ntwo\""},
        {"lf\nonly", "\"lf\nonly\""},
        {" lead", "\" lead\""},
        {"trail\t", "\"trail\t\""},
        // Trail bytes are never a comma or a quote: ” (81 68) and ① (87 40)
        // go out bare.
        {sj("”①"), sj("”①")},
    };
    for (const Case& c : cases) {
        // AppendCsvCell adds to what the string already holds, so each case needs an empty one of
        // its own.
        std::string out;
        list::AppendCsvCell(out, c.field);
        EXPECT_EQ(out, c.cell) << c.field;
    }
}

TEST(CsvContent, HeaderAndOneRowAsBytes) {
    std::vector<model::BukkenRecord> list = {sample("A01")};
    // Numbers and list fields go out bare, while the three texts with line breaks are quoted.
    // Their CR LF and CR CR LF sequences must pass unchanged, since the import has to give back
    // the same bytes.
    const std::string row =
        "0,マンション,A01,102,サンプルマンション,2LDK,50000,2,1,共益費,2000,敷地内,"
        "8000,相鉄,鶴ヶ峰,5,白根高校前,10,\"横浜市旭区\r\n上白根９－９９\",\""
        "鉄筋コンクリート\r\n４階建\r\r\n６畳、4.5帖、台所\r\n\",\"日当たり良好\r\r\n"
        "駐車場は敷地内\r\n\"\r\n";
    EXPECT_EQ(list::CsvContent(list, {0}, CsvEncoding::Cp932), sj(Header + row));
    bool lossless = false;
    // The UTF-8 form is the same text behind a byte order mark. The flag starts as false, so the
    // check after this proves that the call itself sets it to true.
    EXPECT_EQ(list::CsvContent(list, {0}, CsvEncoding::Utf8, &lossless),
              "\xEF\xBB\xBF" + Header + row);
    EXPECT_TRUE(lossless);
}

TEST(CsvContent, ListFieldsAsTextsNumbersPlainSlotsInTheGivenOrder) {
    model::BukkenRecord a = sample("B2");
    a.Reserved = -3;
    a.Kind = 7; // outside its list: its index
    // An index inside its list goes out as the list's text: FeeKind 0 as なし and ParkingKind 2 as
    // 近隣. Kind 7 above has no text, so the digit is written and nothing is lost.
    a.FeeKind = 0;
    a.ParkingKind = 2;
    // A fraction keeps its decimals and a whole number gets none: the row for B2 must show 0.5 for
    // this field and a plain 1 for the key money.
    a.DepositMonths = 0.5f;
    a.Rent = -5;
    a.Address = a.Facilities = a.Remarks = "";
    model::BukkenRecord b = sample("A1");
    b.Address = b.Facilities = b.Remarks = "";
    // Slot 1 comes before slot 0 because the rows follow the given order, not the vector's. Slot 9
    // lies past the two records and must be passed over without a row.
    const std::string bytes = list::CsvContent({a, b}, {1, 0, 9}, CsvEncoding::Cp932);
    EXPECT_EQ(bytes, sj(Header +
                        "0,マンション,A1,102,サンプルマンション,2LDK,50000,2,1,共益費,2000,敷地内,"
                        "8000,相鉄,鶴ヶ峰,5,白根高校前,10,,,\r\n"
                        "-3,7,B2,102,サンプルマンション,2LDK,-5,0.5,1,なし,2000,近隣,8000,相鉄,"
                        "鶴ヶ峰,5,白根高校前,10,,,\r\n"));
}

TEST(CsvContent, Utf8SaysWhenATextHadNoUtf8Form) {
    model::BukkenRecord r = sample("A1");
    r.BuildingName = "\x81"; // a lone lead byte
    // Starts as true, so that the false checked below can come only from the call. The byte
    // without a UTF-8 form is replaced by U+FFFD (EF BF BD), and the file is still produced.
    bool lossless = true;
    const std::string bytes = list::CsvContent({r}, {0}, CsvEncoding::Utf8, &lossless);
    EXPECT_FALSE(lossless);
    EXPECT_NE(bytes.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(CsvEncoding, BomOrValidUtf8IsUtf8) {
    struct Case {
        std::string bytes;
        // Plain ASCII and an empty file read the same either way and count as CP932. UTF-8 needs
        // the mark or valid multi-byte text: half-width ｱｲｳ is B1 B2 B3 in CP932, three
        // continuation bytes without a lead byte, so it cannot pass as UTF-8.
        CsvEncoding encoding;
    } cases[] = {
        {"", CsvEncoding::Cp932},
        {"A,B\r\n", CsvEncoding::Cp932},
        {"\xEF\xBB\xBF"
         "A\r\n",
         CsvEncoding::Utf8},
        {"物件コード\r\n", CsvEncoding::Utf8},
        {sj("物件コード\r\n"), CsvEncoding::Cp932},
        {sj("ｱｲｳ"), CsvEncoding::Cp932},
        {"\xC0\x80", CsvEncoding::Cp932},     // overlong
        {"\xED\xA0\x80", CsvEncoding::Cp932}, // surrogate
        {"\xE3\x81", CsvEncoding::Cp932},     // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::DetectCsvEncoding(c.bytes), c.encoding) << c.bytes;
}

TEST(ParseCsv, RowsKnowTheLineTheyStartOn) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<list::CsvRow> rows;
    } cases[] = {
        {"CR LF rows", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"LF rows, no last line end", "a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"CR rows", "a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
        // As an editor counts them: CR LF is one line end, CR CR LF two.
        {"line breaks inside quotes",
         "\"x\r\ny\",\"p\nq\r\r\nr\"\r\nnext\r\n",
         {{1, {"x\r\ny", "p\nq\r\r\nr"}}, {6, {"next"}}}},
        {"blank lines and empty rows are passed over",
         "\r\na\r\n\r\n,,\r\n  ,\r\nb\r\n\r\n",
         {{2, {"a"}}, {6, {"b"}}}},
        {"quotes doubled, blanks kept, empty cells",
         "\" a \"\"q\"\"\",,x \r\n",
         {{1, {" a \"q\"", "", "x "}}}},
    };
    for (const Case& c : cases) {
        const list::CsvTable t = list::ParseCsv(c.bytes);
        // An error line of 0 means the whole input was well formed; real lines start at 1.
        EXPECT_EQ(t.errorLine, 0) << c.name;
        // The sizes have to agree before the loop, which indexes both vectors by the expected
        // count.
        ASSERT_EQ(t.rows.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.rows[i].line, c.rows[i].line) << c.name << " row " << i;
            EXPECT_EQ(t.rows[i].fields, c.rows[i].fields) << c.name << " row " << i;
        }
    }
}

TEST(ParseCsv, MalformedQuotingStopsAtItsLine) {
    struct Case {
        std::string bytes;
        // An open quote swallows the rest of the file, so the useful line is the one where its row
        // begins and not the one where the input ran out: the first case reports 3 although the
        // text goes on after it.
        int errorLine;
    } cases[] = {
        {"a\r\nb\r\n\"open,c\r\nd\r\n", 3}, // never closed: the row's first line
        {"a\r\n\"x\"y,z\r\n", 2},           // text after a closing quote
        {"a\r\nb\"c\r\n", 2},               // a quote inside a bare cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::ParseCsv(c.bytes).errorLine, c.errorLine) << c.bytes;
}

TEST(CsvHeader, NamesInAnyOrderWithOrWithoutTheirUnit) {
    // Header cells match after blanks around them are dropped, with or without the unit, and with
    // full-width brackets as well as half-width ones. The empty cell is neither mapped nor
    // reported as unknown.
    const std::vector<std::string> cells = {sj("備考"),         sj(" 物件コード "), sj("家賃"),
                                            sj("敷金（ヶ月）"), sj("担当者"),       "",
                                            sj("物件名"),       sj("物件名")};
    const list::CsvHeader h = list::MapCsvHeader(cells, CsvEncoding::Cp932);
    // The index is the field and the value is the column in the file: 備考, field 20, stands in the
    // file's first column. A field without a column holds no value, as 号室 (3) shows below.
    EXPECT_EQ(h.column[20], 0u);
    EXPECT_EQ(h.column[list::CsvCode], 1u);
    EXPECT_EQ(h.column[6], 2u);
    EXPECT_EQ(h.column[7], 3u);
    EXPECT_EQ(h.column[4], 6u);
    EXPECT_FALSE(h.column[3]);
    // The cells went in as CP932, but the names reported back are UTF-8, ready for messages. Of
    // the two 物件名 columns the first, at 6, is used and the second is listed as a duplicate.
    EXPECT_EQ(h.unknown, std::vector<std::string>{"担当者"});
    EXPECT_EQ(h.duplicate, std::vector<std::string>{"物件名"});
}

TEST(CsvCellText, ReportsWhatHasNoCp932Form) {
    std::string why;
    // Text that does convert comes back as CP932, here a circled digit and a half-width kana. On
    // failure there is no value and the reason is written to the last argument in UTF-8.
    EXPECT_EQ(list::CsvCellText("①ｶ", CsvEncoding::Utf8, &why), sj("①ｶ"));
    EXPECT_FALSE(list::CsvCellText("吉野家の𠮷", CsvEncoding::Utf8, &why));
    // The character lies outside the 16-bit range, so the message must give its full code point,
    // U+20BB7, and not half of a surrogate pair.
    EXPECT_EQ(why, "「𠮷」(U+20BB7) は Shift_JIS にない文字です");
    EXPECT_FALSE(list::CsvCellText("\xE3\x81", CsvEncoding::Utf8, &why));
    EXPECT_EQ(why, "UTF-8 として読めない文字があります");
    // A cell of a CP932 file is passed on byte for byte. A detour through Unicode could turn 87 9A
    // into the other CP932 code of the same character.
    EXPECT_EQ(list::CsvCellText("\x87\x9a", CsvEncoding::Cp932, &why), "\x87\x9a");
}

TEST(CsvImport, BytesThatAreNotCp932RefuseTheirRow) {
    // The stray 81 is a lead byte whose next byte is the comma, which cannot be a trail byte. The
    // parser must still split there, so that only the name is at fault and the 種類 cell after it
    // stays intact.
    const list::CsvImport got =
        import(sj("物件コード,物件名,種類\r\nA1,ab") + "\x81" + sj(",0\r\nA2,x,\xFF\r\n"));
    ASSERT_EQ(got.refused.size(), 2u);
    EXPECT_EQ(got.refused[0].reason, "物件名に使えない文字があります");
    EXPECT_EQ(got.refused[1].line, 3);
    EXPECT_EQ(got.refused[1].reason.rfind("種類の「", 0), 0u);
}

// Files as spreadsheets save them: another column order, a column of their
// own, line breaks inside cells as LF, a trailing empty line; CR LF or LF.
class SpreadsheetFiles : public ::testing::TestWithParam<const char*> {};

// The parameter is the fixture's file name. The three files hold the same data, so one set of
// expected records serves them all and just the encoding depends on the name. Four rows are read:
// three new ones and one refused for its rent.
TEST_P(SpreadsheetFiles, ImportTheExpectedRecords) {
    const list::CsvImport got = import(fixture(GetParam()));
    EXPECT_EQ(got.fatal, "");
    EXPECT_EQ(got.encoding,
              std::string(GetParam()) == "excel-sjis.csv" ? CsvEncoding::Cp932 : CsvEncoding::Utf8);
    EXPECT_EQ(got.rowsRead, 4);
    EXPECT_EQ(got.newCount, 3);
    EXPECT_EQ(got.existingCount, 0);
    EXPECT_EQ(got.ignored, std::vector<std::string>{"担当者"});
    EXPECT_EQ(got.missing.size(), 20u - 7u);
    ASSERT_EQ(got.refused.size(), 1u);
    EXPECT_EQ(got.refused[0].line, 8);
    EXPECT_EQ(got.refused[0].reason, "家賃が数値ではありません");

    // Each expected record starts from the defaults that import() hands over, because a field
    // without a column in the file keeps its default. Only the seven fields the files give are set
    // below.
    std::vector<model::BukkenRecord> want(3, model::SampleRecord());
    want[0].Code = "A01   "; // the code's letters as its keys give them
    want[0].BuildingName = sj("コーポ, 緑");
    want[0].RoomNo = "101";
    want[0].Kind = 0;
    want[0].Rent = 50000;
    // The files hold LF inside a cell, but a record's multi-line texts use CR LF, so the import
    // has to convert the breaks.
    want[0].Address = sj("横浜市旭区\r\n上白根１－２");
    want[0].Remarks = sj("日当たり良好\r\n\r\n駐車場あり");
    want[1].Code = "B02   ";
    want[1].BuildingName = sj("ハイツ”青葉”");
    want[1].RoomNo = "202";
    want[1].Kind = 1;
    want[1].Rent = 62000;
    want[1].Address = want[1].Remarks = "";
    want[2].Code = "C03   ";
    want[2].BuildingName = sj("ｺｰﾎﾟ①");
    want[2].RoomNo = "3";
    want[2].Kind = 2;
    want[2].Rent = 48000;
    want[2].Address = sj("横浜市緑区");
    want[2].Remarks = "";
    ASSERT_EQ(got.rows.size(), 3u);
    const int lines[] = {2, 6, 7};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got.rows[i].line, lines[i]);
        EXPECT_EQ(got.rows[i].existingSlot, -1);
        EXPECT_EQ(got.rows[i].record, want[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Csv, SpreadsheetFiles,
                         ::testing::Values("excel-sjis.csv", "excel-utf8.csv", "calc-utf8.csv"));

TEST(CsvImport, EachBadRowIsReportedWithItsLineAndReason) {
    const std::string file = "物件コード,家賃,種類,物件名,予備\n"
                             "A1,50000,アパート,ハイツ,0\n"
                             ",1,アパート,x,0\n"                          // 3
                             "A2,50000,団地,x,0\n"                        // 4
                             "A3,99999999,0,x,0\n"                        // 5
                             "A4,1,0,0123456789012345678901234567890,0\n" // 6
                             "A1,1,0,x,0\n"                               // 7
                             "A5,1,0,吉野家の𠮷,0\n"                      // 8
                             "A6,1,0,x,1.5\n"                             // 9
                             "\"A7\nB\",1,0,x,0\n"                        // 10
                             "A8,1,0,\"two\nlines\",0\n"                  // 12
                             "\"A\"\"9\",1,0,x,0\n";                      // 14
    const list::CsvImport got = import(file);
    // One accepted row and ten refused ones. The quoted breaks in A7 and A8 make each of them two
    // lines long, which is why the reported lines step from 10 to 12 and then to 14.
    EXPECT_EQ(got.rowsRead, 11);
    ASSERT_EQ(got.rows.size(), 1u);
    const std::vector<std::pair<int, std::string>> want = {
        {3, "物件コードが未入力です"},
        {4, "種類の「団地」は一覧にありません（アパート・マンション・貸家 か 0〜2）"},
        {5, "家賃が長すぎます（7バイトまで）"},
        {6, "物件名が長すぎます（30バイトまで）"},
        {7, "物件コード A1 は 2 行目と重なっています"},
        {8, "物件名: 「𠮷」(U+20BB7) は Shift_JIS にない文字です"},
        {9, "予備が数値ではありません"},
        {10, "物件コードに使えない文字があります"},
        {12, "物件名に使えない文字があります"},
        {14, "物件コードは半角文字で入力して下さい"}, // " is ” in a text
    };
    ASSERT_EQ(got.refused.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got.refused[i].line, want[i].first) << i;
        EXPECT_EQ(got.refused[i].reason, want[i].second) << i;
    }
}

TEST(CsvImport, AFileThatCannotBeTakenSaysWhy) {
    // A fatal text refuses the whole file, unlike the refusals of single rows above. A file of
    // blank lines counts as empty, and without a code column no row could be matched to a
    // property.
    EXPECT_EQ(import("").fatal, "ファイルに行がありません");
    EXPECT_EQ(import("\r\n\r\n").fatal, "ファイルに行がありません");
    EXPECT_EQ(import("名前,家賃\r\nA,1\r\n").fatal,
              "1 行目の見出しに「物件コード」の列がありません");
    EXPECT_EQ(import("物件コード\r\nA1\r\n\"B2\r\n").fatal,
              "3 行目から CSV の形式が正しくありません（閉じていない引用符など）");
}

TEST(CsvImport, KnownCodesKeepWhatTheFileDoesNotGive) {
    // The middle slot has a blank code, a deleted property. It must not match a row, and it must
    // not be filled by the new code C3 later on.
    std::vector<model::BukkenRecord> list = {sample("A1"), sample(""), sample("B2")};
    list[0].Reserved = 9;
    list[0].Station = sj("二俣川");
    list[2].Rent = 1;
    const list::CsvImport got =
        import("物件コード,家賃\r\nB2,70000\r\na1,80000\r\nC3,90000\r\n", list);
    EXPECT_EQ(got.existingCount, 2);
    EXPECT_EQ(got.newCount, 1);
    ASSERT_EQ(got.rows.size(), 3u);
    EXPECT_EQ(got.rows[0].existingSlot, 2);
    // For a known code the expected record is the list's own with just the rent changed, since
    // that is the one other column in the file. A new code takes the remaining fields from the
    // defaults instead.
    model::BukkenRecord b2 = list[2];
    b2.Rent = 70000;
    EXPECT_EQ(got.rows[0].record, b2);
    model::BukkenRecord a1 = list[0];
    a1.Rent = 80000;
    EXPECT_EQ(got.rows[1].existingSlot, 0);
    EXPECT_EQ(got.rows[1].record, a1); // Reserved 9 and 二俣川 kept
    model::BukkenRecord c3 = sample("C3");
    c3.Rent = 90000;
    EXPECT_EQ(got.rows[2].existingSlot, -1);
    EXPECT_EQ(got.rows[2].record, c3);

    // The same import result is applied twice, each time to a fresh copy of the list. Reading has
    // already worked out both kinds of row, and the choice to replace matters only when the result
    // is applied.
    for (bool replace : {false, true}) {
        std::vector<model::BukkenRecord> slots = list;
        std::int16_t count = 3;
        const list::CsvImportResult r = list::ApplyCsvImport(got, replace, slots, count);
        EXPECT_EQ(count, 4);
        // New records go behind the slots in use: the count was 3, so C3 lands in slot 3 and the
        // count becomes 4. The vector held three records and has to grow for it.
        EXPECT_EQ(r.added, std::vector<int>{3});
        EXPECT_EQ(slots[3], c3);
        // The replaced slots are listed in the order of the file's rows: B2 in slot 2 first, then
        // A1 in slot 0.
        EXPECT_EQ(r.replaced, replace ? std::vector<int>({2, 0}) : std::vector<int>{});
        EXPECT_EQ(slots[2], replace ? b2 : list[2]);
        EXPECT_EQ(slots[0], replace ? a1 : list[0]);
        EXPECT_EQ(slots[1], list[1]); // the deleted slot is not reused
    }
}

TEST(CsvImport, ACodeIsKnownWhateverTheCaseOfItsLetters) {
    // An older file may hold a code in lower case; the rules upper-case the
    // file's, and both name one property.
    const std::vector<model::BukkenRecord> list = {sample("a01"), sample("B2")};
    const list::CsvImport got = import("物件コード,家賃\r\nA01,1\r\nb2,2\r\nB2,3\r\n", list);
    ASSERT_EQ(got.rows.size(), 2u);
    EXPECT_EQ(got.rows[0].existingSlot, 0);
    EXPECT_EQ(got.rows[1].existingSlot, 1);
    ASSERT_EQ(got.refused.size(), 1u);
    EXPECT_EQ(got.refused[0].reason, "物件コード B2 は 3 行目と重なっています");
}

TEST(CsvImport, NeverPassesTheLimit) {
    std::vector<model::BukkenRecord> slots(model::MaxRecords);
    // The slots between OLD and the count are blank, yet they do not count as free: FreeSlots
    // works from the count alone and gives 2.
    std::int16_t count = model::MaxRecords - 2;
    slots[0] = sample("OLD");
    const list::CsvImport got = list::ReadCsvImport("物件コード\r\nN1\r\nN2\r\nOLD\r\nN3\r\n",
                                                    slots, count, model::SampleRecord());
    // Reading does not cut the file to the room left, so all three new codes are counted here. The
    // limit takes effect when the result is applied: N1 and N2 fill the last two slots, OLD is
    // replaced in place, and N3 is the one left over.
    EXPECT_EQ(got.newCount, 3);
    EXPECT_EQ(list::FreeSlots(count), 2);
    const list::CsvImportResult r = list::ApplyCsvImport(got, true, slots, count);
    EXPECT_EQ(count, model::MaxRecords);
    EXPECT_EQ(r.added, std::vector<int>({model::MaxRecords - 2, model::MaxRecords - 1}));
    EXPECT_EQ(r.replaced, std::vector<int>{0});
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(list::FreeSlots(count), 0);
}

TEST(CsvImport, TheReportHoldsEveryRefusedRow) {
    std::string file = "物件コード,家賃\r\n";
    for (int i = 0; i < 150; ++i)
        file += "R" + std::to_string(i) + ",x\r\n";
    const list::CsvImport got = import(file);
    ASSERT_EQ(got.refused.size(), 150u);
    const std::string report = model::cp932::toUtf8(list::CsvImportReport(got, "/tmp/a.csv"));
    EXPECT_NE(report.find("ファイル: /tmp/a.csv\r\n"), std::string::npos);
    EXPECT_NE(report.find("取り込めない行: 150\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\n2 行目: 家賃が数値ではありません\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\n151 行目: 家賃が数値ではありません\r\n"), std::string::npos);
}

namespace {

// 3000 properties with every awkward value the form lets through, codes in
// list order so that the data file's order is the list's.
std::vector<model::BukkenRecord> awkwardList() {
    // The value lists have lengths 8, 6 and 4, and the other fields use further periods such as 7,
    // 11 and 13. The awkward values therefore meet in many combinations over the records instead
    // of in one fixed pattern.
    const char* names[] = {"コーポ, 緑",    "ハイツ”青葉”",   "",          "ｺｰﾎﾟｱｲｳｴｵ",
                           "①②③マンション", "Ｎａｍｅ　全角", "a,b,\"c\"", "髙橋ビル"};
    // The last address is 21 full-width characters as the form stores them:
    // its wrapping made three lines of a text that filled the box.
    const char* addresses[] = {"横浜市旭区\r\n上白根９－９９",
                               "",
                               "東京都,港区",
                               "ﾖｺﾊﾏｼ\r\n",
                               "\r\n先頭が改行",
                               "神奈川県横浜市旭区上\r\n白根町九丁目九十九番\r\n地"};
    const char* facilities[] = {"鉄筋コンクリート\r\n４階建\r\r\n６畳、4.5帖、台所\r\n", "",
                                "ﾊﾞｽ・ﾄｲﾚ別\r\r\n\r\r\n", "“引用”と，読点"};
    const char* remarks[] = {"日当たり良好\r\r\n駐車場は敷地内\r\n", "", "ペット可\r\n\r\n\r\n",
                             "①角部屋、南向き"};
    std::vector<model::BukkenRecord> list(model::MaxRecords);
    for (int i = 0; i < model::MaxRecords; ++i) {
        model::BukkenRecord& r = list[static_cast<std::size_t>(i)];
        r.Reserved = static_cast<std::int16_t>(i % 7 == 0 ? i % 5 : 0);
        r.Kind = static_cast<std::int16_t>(i % 3);
        char code[8];
        // The number has four digits up to 2999, so each code is unique and sorts in slot order
        // whether or not the hyphen follows. The longest, such as K2998-, takes six characters
        // plus the terminator and fits the buffer.
        std::snprintf(code, sizeof code, i % 2 ? "K%04d" : "K%04d-", i);
        r.Code = model::FitCode(code);
        r.RoomNo = sj(i % 3 ? std::to_string(100 + i % 50) : "１０２-Ｂ");
        r.BuildingName = sj(names[i % 8]);
        r.Layout = i % 4 ? "2LDK" : "";
        r.Rent = i % 11 ? 30000 + i * 7 : -5;
        r.DepositMonths = i % 13 ? static_cast<float>(i % 10) : 1.5f; // older files hold 1.5
        r.KeyMoneyMonths = static_cast<float>(i % 3);
        r.FeeKind = static_cast<std::int16_t>(i % 3);
        r.FeeAmount = i % 5 * 1000;
        r.ParkingKind = static_cast<std::int16_t>((i + 1) % 3);
        r.ParkingFee = 99999 - i;
        r.RailLine = sj(i % 2 ? "相鉄" : "");
        r.Station = sj(i % 2 ? "鶴ヶ峰" : "ﾂﾙｶﾞﾐﾈ");
        r.WalkMinutes = static_cast<std::int16_t>(i % 100);
        r.BusStop = sj(i % 3 ? "白根高校前" : "");
        r.BusMinutes = static_cast<std::int16_t>(i % 60);
        r.Address = sj(addresses[i % 6]);
        r.Facilities = sj(facilities[i % 4]);
        r.Remarks = sj(remarks[i % 4]);
    }
    // A CP932-only character of the NEC row (∵ at 87 9A) goes out as it is.
    list[5].Remarks = "\x87\x9a";
    return list;
}

} // namespace

class CsvRoundTrip : public ::testing::TestWithParam<CsvEncoding> {};

TEST_P(CsvRoundTrip, ListToCsvToEmptyListGivesTheSameDataFile) {
    std::vector<model::BukkenRecord> original = awkwardList();
    // Read back from UTF-8, the remark of slot 5 takes the CP932 code that sj gives and not 87 9A.
    // The original gets that code before it is serialized, or the two data files would differ in
    // this one field.
    if (GetParam() == CsvEncoding::Utf8)
        original[5].Remarks = sj("∵"); // UTF-8 has one form for both rows
    const std::string dataFile = model::SerializePropertyData(original, model::MaxRecords);

    std::vector<model::BukkenRecord> loaded(model::MaxRecords);
    // The export starts from records read out of the data file, so that what the CSV holds has
    // been through the stored form first. The parser returns the number of records it read.
    ASSERT_EQ(model::ParsePropertyData(dataFile, loaded, {}), model::MaxRecords);
    const std::string csv =
        list::CsvContent(loaded, listOrder(loaded, model::MaxRecords), GetParam());

    std::vector<model::BukkenRecord> fresh(model::MaxRecords);
    std::int16_t count = 0;
    // The target list is empty, so each row counts as new and no existing record can hide a field
    // that was lost on the way.
    const list::CsvImport got = list::ReadCsvImport(csv, fresh, count, model::SampleRecord());
    ASSERT_EQ(got.fatal, "");
    // Each refused row is reported with its line and reason, which tells more than a wrong count
    // would.
    for (const list::CsvProblem& p : got.refused)
        ADD_FAILURE() << p.line << ": " << p.reason;
    EXPECT_TRUE(got.ignored.empty());
    EXPECT_TRUE(got.missing.empty());
    const list::CsvImportResult r = list::ApplyCsvImport(got, false, fresh, count);
    EXPECT_EQ(r.added.size(), std::size_t(model::MaxRecords));
    EXPECT_EQ(count, model::MaxRecords);
    // Compared with == inside EXPECT_TRUE, so a difference fails without printing two whole data
    // files. It can hold because the export follows the list order, which is also the slot order
    // here, and new rows are stored in file order.
    EXPECT_TRUE(model::SerializePropertyData(fresh, count) == dataFile);

    // And out again: the same CSV.
    EXPECT_TRUE(list::CsvContent(fresh, listOrder(fresh, count), GetParam()) == csv);
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvRoundTrip,
                         ::testing::Values(CsvEncoding::Cp932, CsvEncoding::Utf8));

} // namespace mimosa::test
