#pragma once
// The entry form's rules without its window: the boxes and what each one
// admits, how ｲﾒｰｼﾞ表示, 印刷, ﾃﾞﾌｫﾙﾄ登録 and 登録 normalise them, which
// values they refuse, and the record the boxes give. The form reads its boxes
// into EntryBoxes, calls CheckEntry, writes the normalised texts back, and on
// a problem shows its message and moves the focus; nothing else of these rules
// lives in the window.
//
// Text from outside the form (an imported file) goes through the same
// function in strict mode: there nothing is cut or read loosely, so every
// value either arrives as the form would hold it or is refused with a reason.
//
// All texts are CP932 bytes, as the boxes hold them; line breaks are CR LF.
// Messages are UTF-8, as the form shows them.
#include "model/BukkenRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mimosa::entry {

// The form's fields, in tab order.
enum class EntryField : int {
    Code,           // Text17 物件コード
    Kind,           // Combo1 種類
    BuildingName,   // Text1 物件名
    RoomNo,         // Text2 号室
    Layout,         // Text3 間取
    Rent,           // Text4 家賃
    DepositMonths,  // Text6 敷金
    KeyMoneyMonths, // Text7 礼金
    FeeKind,        // Combo2 他費用
    FeeAmount,      // Text5 他費用の金額
    ParkingKind,    // Combo3 駐車場
    ParkingFee,     // Text8 駐車場の料金
    RailLine,       // Text9 路線
    Station,        // Text10 最寄駅
    BusStop,        // Text15 バス停
    BusMinutes,     // Text16 バスの分数
    WalkMinutes,    // Text11 徒歩の分数
    Address,        // Text12 所在地
    Facilities,     // Text14 付帯設備
    Remarks,        // Text13 備考
};
inline constexpr int EntryFieldCount = 20;

// What kind of text a box holds (the list fields have no box).
enum class BoxKind {
    Code,       // single-byte characters only: IsCodeByte
    SingleLine, // any text without control characters
    Number,     // as SingleLine, with full-width digits, signs and points made
                // half-width as they enter, so a pasted "５００００" reads as 50000
    MultiLine,  // line breaks allowed
};

// What a code may hold: the single-byte characters of CP932 that print, but
// not " (ASCII 0x20 to 0x7E, and the half-width katakana 0xA1 to 0xDF).
constexpr bool IsCodeByte(unsigned char b) {
    return (b >= 0x20 && b <= 0x7E && b != '"') || (b >= 0xA1 && b <= 0xDF);
}

// The number a number box holds: its leading number (optional sign, digits,
// decimal point, optional exponent; none gives 0). Digit-grouping commas, as
// the card prints amounts, are read as the number the user sees: groups of
// three digits after the first one to three (1,000 / -12,345 / 1,234,567.5);
// a text whose commas do not group so ("50,00", "1,0000") ends its number at
// the first comma, as before.
double NumberBoxValue(std::string_view text);

// The digit-grouping commas a number box takes beside its byte limit: those
// a whole number of that many digits needs (two in a box of seven, for
// 1,234,567), so an amount can be typed as the card prints it.
constexpr int GroupingCommas(int digits) {
    return digits > 0 ? (digits - 1) / 3 : 0;
}

// One field of the form.
struct FieldRule {
    const char* name; // how messages name the field (UTF-8): "物件名"
    bool list;        // a drop-down list (種類, 他費用, 駐車場); the rest are boxes
    BoxKind box;      // boxes only
    int byteLimit;    // bytes the box lets the user type, paste or compose
    // Multi-line boxes: Enter is refused once the text holds more CRs than
    // this (0, 2, 4: at most 1, 3, 5 line breaks); -1 for the other boxes.
    int breakLimit;
    bool upperCaseKeys; // typed a-z become A-Z (code, layout)
};

const FieldRule& RuleOf(EntryField field);

// Bytes per line of the multi-line boxes once they are normalised.
inline constexpr int WrapWidth = 20;

// A drop-down list's state: the chosen item, or -1 while none is chosen (the
// record held a value outside the list); then the value the form was shown
// stays the field's value.
struct ListChoice {
    int selected = 0;
    std::int16_t shown = 0;

    std::int16_t value() const {
        return selected >= 0 ? static_cast<std::int16_t>(selected) : shown;
    }
    bool operator==(const ListChoice&) const = default;
};

// What the form's fields hold: a text per box, a choice per list.
struct EntryBoxes {
    std::array<std::string, EntryFieldCount> texts; // by field; empty for lists
    ListChoice kind, feeKind, parkingKind;

    std::string& text(EntryField f) { return texts[static_cast<std::size_t>(f)]; }
    const std::string& text(EntryField f) const { return texts[static_cast<std::size_t>(f)]; }
    // The choice of Kind, FeeKind or ParkingKind (any other field gives
    // parkingKind).
    ListChoice& list(EntryField f);
    const ListChoice& list(EntryField f) const;

    bool operator==(const EntryBoxes&) const = default;
};

// The boxes as the form shows a record: texts as stored (the code with its
// blanks), numbers as plain decimal text (50000, 1.5, 2), lists chosen by the
// record's values (a value outside its list chooses none and is kept).
EntryBoxes BoxesFromRecord(const model::BukkenRecord& record);

// Every field but Reserved from the boxes as they stand, without normalising:
// texts unchanged, the code cut or filled with blanks to its six bytes,
// numbers by NumberBoxValue rounded half to even and held within their field
// (a value beyond it becomes the field's largest or smallest, a float beyond
// its range 0), lists by ListChoice.
void RecordFromBoxes(const EntryBoxes& boxes, model::BukkenRecord& record);

struct EntryOptions {
    // 登録: an empty code is refused.
    bool requireCode = false;
    // Text from outside the form. Besides what the form does, each text box:
    //  - refuses bytes that are not CP932 and control characters (a multi-line
    //    box keeps its line breaks: CR LF, a lone CR as stored texts hold it,
    //    and a lone LF, which becomes CR LF);
    //  - turns " into ” as the boxes do (a code refuses it);
    //  - upper-cases a-z in the code and the layout, as the keys do there;
    //  - refuses a text longer than the box's byte limit once trimmed; in a
    //    multi-line box the line breaks its wrapping may have added do not
    //    count (WrapInsertedBreaks), so what the form stored comes back in;
    //  - refuses a code that holds a double-byte character or a byte that
    //    IsCodeByte does not admit.
    // A number box refuses a text that is not one number and nothing else
    // ("12円", "abc", "1e", "50,00"; an empty box is 0, as in the form; a
    // number with digit-grouping commas is one number), and a number with
    // more whole digits than the box takes (a rent of 12345678); decimals do
    // not count, so a deposit of 1.5 months, which older files hold, is
    // kept. List values are taken as given.
    bool strict = false;
};

struct EntryProblem {
    EntryField field;    // the field at fault
    EntryField focus;    // where the form moves the focus: the field, or its
                         // list when the box is disabled (list at なし)
    std::string message; // UTF-8, for a message box with an OK button
};

struct EntryResult {
    // The texts the boxes show afterwards. The form normalises every box
    // before it tests any value, so they are complete even with a problem; in
    // strict mode they are complete only without one.
    EntryBoxes boxes;
    std::optional<EntryProblem> problem;
    // The record of the normalised boxes (Reserved 0); meaningful only when
    // ok().
    model::BukkenRecord record;

    bool ok() const { return !problem; }
};

// The form's checks, in its order:
//  1. normalise every box: texts without leading and trailing blanks (half-
//     width spaces); number boxes replaced by the plain decimal text of
//     NumberBoxValue; multi-line boxes trimmed and re-broken at
//     WrapWidth bytes (strict mode: the extra checks above, field by field in
//     tab order, stop at the first problem);
//  2. refuse a number beyond its field, in the order rent, deposit, key
//     money, fee, parking fee, bus minutes, walking minutes:
//     "家賃の値が範囲外です" and so on;
//  3. with requireCode, refuse an empty code: "物件コードが未入力です".
// Only the first problem is reported.
EntryResult CheckEntry(const EntryBoxes& boxes, const EntryOptions& options = {});

} // namespace mimosa::entry
