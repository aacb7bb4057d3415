// The entry form's rules without its window.
#include "entry/EntryRules.h"

#include "model/Cp932.h"

#include <gtest/gtest.h>

#include <limits>

namespace mimosa::test {

using namespace entry;
using model::BukkenRecord;
using model::SampleRecord;
using F = EntryField;

namespace {

std::string sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

std::string utf8(const std::string& cp932) {
    return model::cp932::toUtf8(cp932);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The boxes of the sample property, as the form shows it.
EntryBoxes sample() {
    return BoxesFromRecord(SampleRecord());
}

std::string nameOf(F f) {
    return RuleOf(f).name;
}

} // namespace

TEST(EntryRules, MultiLineLimitsHoldTheirLinesOfTwentyBytes) {
    // 42 = 2 lines of 20 + one CR LF, and so on: Enter is allowed while the
    // text holds no more CRs than breakLimit, so lines = breakLimit + 2.
    for (F f : {F::Address, F::Facilities, F::Remarks}) {
        const FieldRule& r = RuleOf(f);
        const int lines = r.breakLimit + 2;
        EXPECT_EQ(r.byteLimit, lines * WrapWidth + (lines - 1) * 2) << nameOf(f);
        EXPECT_EQ(r.box, BoxKind::MultiLine);
    }
    EXPECT_TRUE(RuleOf(F::Code).upperCaseKeys);
    EXPECT_TRUE(RuleOf(F::Layout).upperCaseKeys);
    EXPECT_FALSE(RuleOf(F::RoomNo).upperCaseKeys);
    for (F f : {F::Kind, F::FeeKind, F::ParkingKind})
        EXPECT_TRUE(RuleOf(f).list);
}

TEST(EntryRules, TheSamplePropertyPassesUnchanged) {
    const EntryBoxes shown = sample();
    EXPECT_EQ(shown.text(F::Rent), "50000");
    EXPECT_EQ(shown.text(F::DepositMonths), "2");
    EXPECT_EQ(shown.text(F::Code), "      ");
    const EntryResult r = CheckEntry(shown);
    ASSERT_TRUE(r.ok());
    // The code's blanks go; every other box stays as it was, CR CR LF
    // included.
    EntryBoxes expected = shown;
    expected.text(F::Code) = "";
    EXPECT_EQ(r.boxes, expected);
    EXPECT_EQ(r.record, SampleRecord());
}

TEST(EntryRules, BoxesAreNormalised) {
    const struct {
        F field;
        std::string in, out;
    } cases[] = {
        {F::BuildingName, "  a b  ", "a b"},
        {F::BuildingName, sj("　ハイツ　"), sj("　ハイツ　")}, // full-width blanks stay
        {F::RoomNo, "\t102 ", "\t102"},                        // only half-width blanks go
        {F::Layout, "2ldk", "2ldk"},                           // only typed keys become upper case
        {F::Code, " A1 ", "A1"},
        {F::Rent, " 50000 ", "50000"},
        {F::Rent, "50,000", "50000"}, // as the card prints it
        {F::Rent, "abc", "0"},
        {F::Rent, "", "0"},
        {F::Rent, "-5", "-5"},
        {F::Rent, "2e3", "2000"},
        {F::FeeAmount, "1e9", "1000000000"},
        {F::DepositMonths, ".", "0"},
        {F::FeeAmount, "1.5", "1.5"},
        {F::ParkingFee, "x1", "0"},
        {F::WalkMinutes, "07", "7"},
        {F::BusMinutes, "", "0"},
        {F::Address, repeat(sj("横"), 15), repeat(sj("横"), 10) + "\r\n" + repeat(sj("横"), 5)},
        {F::Address, repeat(sj("横"), 21),
         repeat(sj("横"), 10) + "\r\n" + repeat(sj("横"), 10) + "\r\n" + sj("横")},
        {F::Remarks, " a\r\nb ", "a\r\nb"},
        {F::Facilities, "\r\n" + repeat("x", 45),
         "\r\n" + repeat("x", 20) + "\r\n" + repeat("x", 20) + "\r\nxxxxx"},
    };
    for (const auto& c : cases) {
        EntryBoxes in = sample();
        in.text(c.field) = c.in;
        const EntryResult r = CheckEntry(in);
        EXPECT_TRUE(r.ok()) << nameOf(c.field) << " " << utf8(c.in);
        EXPECT_EQ(r.boxes.text(c.field), c.out) << nameOf(c.field) << " " << utf8(c.in);
    }
}

// Digit-grouping commas, as the card prints amounts, give the number the
// user sees; commas that do not group so end the number as before.
TEST(EntryRules, GroupingCommasAreReadAsTheNumberShown) {
    const struct {
        F field;
        const char* in;
        const char* out;
    } cases[] = {
        {F::Rent, "135,000", "135000"},
        {F::Rent, " 1,000 ", "1000"},
        {F::Rent, "12,345", "12345"},
        {F::Rent, "1,234,567", "1234567"},
        {F::Rent, "-1,000", "-1000"},
        {F::Rent, "+1,000", "1000"},
        {F::Rent, "1,000.5", "1000.5"},
        {F::Rent, "135,000円", "135000"}, // what follows ends it, as after digits
        {F::DepositMonths, "1,000", "1000"},
        {F::KeyMoneyMonths, "1,000", "1000"},
        {F::FeeAmount, "2,000", "2000"},
        {F::ParkingFee, "8,000", "8000"},
        {F::BusMinutes, "1,000", "1000"},
        {F::WalkMinutes, "1,000", "1000"},
        // Not a grouping: the first comma ends the number.
        {F::Rent, "50,00", "50"},
        {F::Rent, "12,34", "12"},
        {F::Rent, "1,0000", "1"},
        {F::Rent, "1234,567", "1234"},
        {F::Rent, "1,000,00", "1"},
        {F::Rent, "1,,000", "1"},
        {F::Rent, "1,000e3", "1"},
        {F::Rent, ",000", "0"},
        {F::Rent, "1.5,000", "1.5"},
    };
    for (const auto& c : cases) {
        EntryBoxes in = sample();
        in.text(c.field) = c.in;
        const EntryResult r = CheckEntry(in);
        EXPECT_TRUE(r.ok()) << nameOf(c.field) << " " << utf8(c.in);
        EXPECT_EQ(r.boxes.text(c.field), c.out) << nameOf(c.field) << " " << c.in;
        EXPECT_DOUBLE_EQ(NumberBoxValue(c.in), std::stod(c.out)) << c.in;
    }
    // The record read from boxes not yet normalised sees the same number.
    EntryBoxes in = sample();
    in.text(F::Rent) = "135,000";
    BukkenRecord r;
    RecordFromBoxes(in, r);
    EXPECT_EQ(r.Rent, 135000);
}

TEST(EntryRules, NumbersBeyondTheirFieldAreRefusedWithTheFocusOnTheirBox) {
    const struct {
        F field;
        const char* text;
        int listChoice; // of the list that enables the box, where there is one
        const char* message;
        F focus;
    } cases[] = {
        {F::Rent, "1e20", 0, "家賃の値が範囲外です", F::Rent},
        {F::Rent, "-3e9", 0, "家賃の値が範囲外です", F::Rent},
        {F::DepositMonths, "1e39", 0, "敷金の値が範囲外です", F::DepositMonths},
        {F::KeyMoneyMonths, "1e999", 0, "礼金の値が範囲外です", F::KeyMoneyMonths},
        {F::FeeAmount, "9e99", 1, "他費用の金額の値が範囲外です", F::FeeAmount},
        // At なし (or none chosen) the box is disabled: its list takes the focus.
        {F::FeeAmount, "9e99", 0, "他費用の金額の値が範囲外です", F::FeeKind},
        {F::ParkingFee, "1e10", -1, "駐車場の料金の値が範囲外です", F::ParkingKind},
        {F::ParkingFee, "1e10", 2, "駐車場の料金の値が範囲外です", F::ParkingFee},
        {F::BusMinutes, "32767.5", 0, "バスの分数の値が範囲外です", F::BusMinutes},
        {F::WalkMinutes, "99999", 0, "徒歩の分数の値が範囲外です", F::WalkMinutes},
    };
    for (const auto& c : cases) {
        EntryBoxes in = sample();
        in.text(c.field) = c.text;
        in.feeKind.selected = c.listChoice;
        in.parkingKind.selected = c.listChoice;
        in.text(F::Code) = "X1";
        const EntryResult r = CheckEntry(in, {.requireCode = true});
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.problem->field, c.field) << c.text;
        EXPECT_EQ(r.problem->focus, c.focus) << c.text;
        EXPECT_EQ(r.problem->message, c.message);
    }
}

TEST(EntryRules, LargestValuesThatFitPass) {
    EntryBoxes in = sample();
    in.text(F::Rent) = "2147483647";
    in.text(F::FeeAmount) = "-2147483648";
    in.text(F::BusMinutes) = "32767.4";
    in.text(F::WalkMinutes) = "-32768";
    const EntryResult r = CheckEntry(in);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.record.Rent, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(r.record.FeeAmount, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(r.record.BusMinutes, 32767);
    EXPECT_EQ(r.record.WalkMinutes, -32768);
}

TEST(EntryRules, OnlyTheFirstProblemIsReportedInTheFormsOrder) {
    EntryBoxes in = sample();
    in.text(F::WalkMinutes) = "99999";
    in.text(F::KeyMoneyMonths) = "1e40";
    in.text(F::Code) = "   ";
    in.text(F::BuildingName) = " x ";
    const EntryResult r = CheckEntry(in, {.requireCode = true});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.problem->message, "礼金の値が範囲外です");
    // Every box was normalised before the values were tested.
    EXPECT_EQ(r.boxes.text(F::BuildingName), "x");
    EXPECT_EQ(r.boxes.text(F::Code), "");
    EXPECT_EQ(r.boxes.text(F::WalkMinutes), "99999");
}

TEST(EntryRules, AnEmptyCodeIsRefusedOnlyWhenACodeIsRequired) {
    for (const char* code : {"", "      ", " "}) {
        EntryBoxes in = sample();
        in.text(F::Code) = code;
        in.text(F::Rent) = " 7 ";
        const EntryResult saved = CheckEntry(in, {.requireCode = true});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.problem->message, "物件コードが未入力です");
        EXPECT_EQ(saved.problem->field, F::Code);
        EXPECT_EQ(saved.problem->focus, F::Code);
        EXPECT_EQ(saved.boxes.text(F::Rent), "7");

        const EntryResult previewed = CheckEntry(in);
        ASSERT_TRUE(previewed.ok());
        EXPECT_EQ(previewed.record.Code, "      ");
    }
}

TEST(EntryRules, TheRecordTakesTheBoxesAsTheyStand) {
    EntryBoxes in = sample();
    in.text(F::Code) = "ABCDEFGH";
    in.text(F::Rent) = "2.5"; // halves to the even neighbour
    in.text(F::FeeAmount) = "3.5";
    in.text(F::ParkingFee) = "1e20";    // beyond the field: its largest value
    in.text(F::BusMinutes) = "-1e9";    // and its smallest
    in.text(F::DepositMonths) = "1e39"; // a float beyond its range: 0
    in.text(F::KeyMoneyMonths) = "1.5";
    in.text(F::BuildingName) = " x ";
    in.kind = {-1, 5};    // a value outside the list, none chosen: kept
    in.feeKind = {2, -1}; // a chosen item replaces it
    in.parkingKind = {0, 1};
    BukkenRecord r;
    r.Reserved = 7;
    RecordFromBoxes(in, r);
    EXPECT_EQ(r.Reserved, 7); // never written
    EXPECT_EQ(r.Code, "ABCDEF");
    EXPECT_EQ(r.Rent, 2);
    EXPECT_EQ(r.FeeAmount, 4);
    EXPECT_EQ(r.ParkingFee, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(r.BusMinutes, std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(r.DepositMonths, 0.0f);
    EXPECT_EQ(r.KeyMoneyMonths, 1.5f);
    EXPECT_EQ(r.BuildingName, " x ");
    EXPECT_EQ(r.Kind, 5);
    EXPECT_EQ(r.FeeKind, 2);
    EXPECT_EQ(r.ParkingKind, 0);

    in.text(F::Code) = "A1";
    RecordFromBoxes(in, r);
    EXPECT_EQ(r.Code, "A1    ");
}

TEST(EntryRules, ListValuesOutsideTheirListsChooseNoneAndSurvive) {
    BukkenRecord record = SampleRecord();
    record.Kind = 5;
    record.FeeKind = -1;
    record.ParkingKind = 2;
    const EntryBoxes b = BoxesFromRecord(record);
    EXPECT_EQ(b.kind.selected, -1);
    EXPECT_EQ(b.feeKind.selected, -1);
    EXPECT_EQ(b.parkingKind.selected, 2);
    BukkenRecord back;
    RecordFromBoxes(b, back);
    EXPECT_EQ(back.Kind, 5);
    EXPECT_EQ(back.FeeKind, -1);
    EXPECT_EQ(back.ParkingKind, 2);
}

TEST(EntryRules, StrictModeTakesWhatTheFormWouldHold) {
    const struct {
        F field;
        std::string in, out;
    } cases[] = {
        {F::Code, "a1b2", "A1B2"},
        {F::Code, " abcdef ", "ABCDEF"},
        {F::Code, sj("ｱｲｳ"), sj("ｱｲｳ")}, // half-width katakana are single-byte
        {F::Layout, "2ldk", "2LDK"},
        // A trail byte that looks like a lower-case letter stays: ヂ is 83 61.
        {F::Layout, sj("ヂk"), sj("ヂK")},
        {F::BuildingName, repeat(sj("ハ"), 15), repeat(sj("ハ"), 15)}, // 30 bytes
        {F::BuildingName, repeat("x", 30) + "  ", repeat("x", 30)},
        {F::BuildingName, "a\"b", sj("a”b")},
        {F::RoomNo, "ab", "ab"}, // no upper case here
        {F::Rent, " 50000 ", "50000"},
        {F::Rent, "", "0"},
        {F::Rent, "1e6", "1000000"},
        {F::Rent, "+7", "7"},
        {F::Rent, "-5", "-5"},
        {F::Rent, "135,000", "135000"},
        {F::Rent, "1,234,567", "1234567"}, // seven digits: it fits the box
        {F::FeeAmount, "-2,000", "-2000"},
        {F::DepositMonths, "2", "2"},
        {F::Remarks, "a\nb", "a\r\nb"},               // a line break without CR
        {F::Remarks, "a\r\r\nb\r\n", "a\r\r\nb\r\n"}, // CR CR LF as stored
        {F::Address, repeat("x", 42), repeat("x", 20) + "\r\n" + repeat("x", 20) + "\r\nxx"},
        // What the form stored comes back: its wrapping added the breaks.
        {F::Address, repeat(sj("ア"), 10) + "\r\n" + repeat(sj("ア"), 10) + "\r\n" + sj("ア"),
         repeat(sj("ア"), 10) + "\r\n" + repeat(sj("ア"), 10) + "\r\n" + sj("ア")},
        {F::Address, "x" + repeat(sj("ア"), 9) + "\r\n" + repeat(sj("ア"), 10) + "\r\nxx",
         "x" + repeat(sj("ア"), 9) + "\r\n" + repeat(sj("ア"), 10) + "\r\nxx"},
        // Decimals are not digits the box counts.
        {F::DepositMonths, "1.5", "1.5"},
        {F::DepositMonths, "0.5", "0.5"},
    };
    for (const auto& c : cases) {
        EntryBoxes in = sample();
        in.text(c.field) = c.in;
        const EntryResult r = CheckEntry(in, {.strict = true});
        EXPECT_TRUE(r.ok()) << nameOf(c.field) << " " << utf8(c.in) << ": "
                            << (r.problem ? r.problem->message : "");
        EXPECT_EQ(r.boxes.text(c.field), c.out) << nameOf(c.field) << " " << utf8(c.in);
    }
}

TEST(EntryRules, StrictModeRefusesWhatTheFormWouldCutOrReadLoosely) {
    const struct {
        F field;
        std::string in;
        const char* message;
    } cases[] = {
        {F::BuildingName, repeat("x", 31), "物件名が長すぎます（30バイトまで）"},
        {F::BuildingName, repeat(sj("ハ"), 15) + "x", "物件名が長すぎます（30バイトまで）"},
        {F::BuildingName, repeat("x", 29) + "\"", "物件名が長すぎます（30バイトまで）"}, // ” is 2
        {F::RoomNo, "a\tb", "号室に使えない文字があります"},
        {F::RoomNo, "1\r\n2", "号室に使えない文字があります"},
        {F::Station, "\x85\x40", "最寄駅に使えない文字があります"}, // not CP932
        {F::Station, "x\x82", "最寄駅に使えない文字があります"},    // a lone lead byte
        {F::Code, "ABCDEFG", "物件コードが長すぎます（6バイトまで）"},
        {F::Code, sj("Ａ1"), "物件コードは半角文字で入力して下さい"},
        {F::Layout, "1234567", "間取が長すぎます（6バイトまで）"},
        {F::Rent, "abc", "家賃が数値ではありません"},
        {F::Rent, "12円", "家賃が数値ではありません"},
        {F::Rent, "50,00", "家賃が数値ではありません"},
        {F::Rent, "135,000円", "家賃が数値ではありません"},
        {F::FeeAmount, "1,0000", "他費用の金額が数値ではありません"},
        {F::Rent, "1e", "家賃が数値ではありません"},
        {F::Rent, ".", "家賃が数値ではありません"},
        {F::WalkMinutes, sj("５"), "徒歩の分数が数値ではありません"},
        {F::Address, repeat("x", 43), "所在地が長すぎます（42バイトまで）"},
        // A typed break in the middle of a line counts.
        {F::Address, repeat("x", 10) + "\r\n" + repeat("x", 31),
         "所在地が長すぎます（42バイトまで）"},
        {F::Rent, "12345678", "家賃が長すぎます（7バイトまで）"},
        {F::Rent, "1e7", "家賃が長すぎます（7バイトまで）"},
        {F::DepositMonths, "12", "敷金が長すぎます（1バイトまで）"},
        {F::Facilities, "a\tb", "付帯設備に使えない文字があります"},
    };
    for (const auto& c : cases) {
        EntryBoxes in = sample();
        in.text(c.field) = c.in;
        const EntryResult r = CheckEntry(in, {.strict = true});
        ASSERT_FALSE(r.ok()) << nameOf(c.field) << " " << utf8(c.in);
        EXPECT_EQ(r.problem->field, c.field) << utf8(c.in);
        EXPECT_EQ(r.problem->message, c.message) << utf8(c.in);
        // The form itself takes the same text without a word.
        EXPECT_TRUE(CheckEntry(in).ok()) << utf8(c.in);
    }
}

TEST(EntryRules, StrictModeReportsTheFirstFieldInTabOrderThenTheFormsChecks) {
    EntryBoxes in = sample();
    in.text(F::Remarks) = "\x01";
    in.text(F::Rent) = "x";
    in.text(F::Code) = "";
    EntryResult r = CheckEntry(in, {.requireCode = true, .strict = true});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.problem->field, F::Rent);

    in = sample();
    in.text(F::WalkMinutes) = "99";
    in.text(F::BusMinutes) = "1e5"; // short, but 100000 does not fit the box
    r = CheckEntry(in, {.strict = true});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.problem->message, "バスの分数が長すぎます（2バイトまで）");

    in = sample();
    in.text(F::Code) = " ";
    r = CheckEntry(in, {.requireCode = true, .strict = true});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.problem->message, "物件コードが未入力です");

    in.text(F::Code) = "b12";
    r = CheckEntry(in, {.requireCode = true, .strict = true});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.record.Code, "B12   ");
    EXPECT_EQ(r.record.Reserved, 0);
}

} // namespace mimosa::test
