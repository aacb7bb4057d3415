#include "entry/EntryRules.h"

#include "entry/TextFunctions.h"
#include "model/Cp932.h"
#include "model/NumberFormat.h"
#include "model/TextRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mimosa::entry {

namespace {

namespace cp932 = model::cp932;

constexpr BoxKind S = BoxKind::SingleLine;
constexpr BoxKind N = BoxKind::Number;
constexpr BoxKind M = BoxKind::MultiLine;

// By EntryField.
constexpr FieldRule Rules[EntryFieldCount] = {
    {"物件コード", false, BoxKind::Code, 6, -1, true},
    {"種類", true, S, 0, -1, false},
    {"物件名", false, S, 30, -1, false},
    {"号室", false, S, 12, -1, false},
    {"間取", false, S, 6, -1, true},
    {"家賃", false, N, 7, -1, false},
    {"敷金", false, N, 1, -1, false},
    {"礼金", false, N, 1, -1, false},
    {"他費用", true, S, 0, -1, false},
    {"他費用の金額", false, N, 5, -1, false},
    {"駐車場", true, S, 0, -1, false},
    {"駐車場の料金", false, N, 5, -1, false},
    {"路線", false, S, 6, -1, false},
    {"最寄駅", false, S, 8, -1, false},
    {"バス停", false, S, 12, -1, false},
    {"バスの分数", false, N, 2, -1, false},
    {"徒歩の分数", false, N, 2, -1, false},
    {"所在地", false, M, 42, 0, false},
    {"付帯設備", false, M, 130, 4, false},
    {"備考", false, M, 86, 2, false},
};

std::int32_t toInt32(double v) {
    if (!model::FitsInt32(v))
        return v > 0 ? std::numeric_limits<std::int32_t>::max()
                     : (v < 0 ? std::numeric_limits<std::int32_t>::min() : 0);
    return static_cast<std::int32_t>(model::RoundHalfEven(v));
}

std::int16_t toInt16(double v) {
    if (!model::FitsInt16(v))
        return v > 0 ? std::numeric_limits<std::int16_t>::max()
                     : (v < 0 ? std::numeric_limits<std::int16_t>::min() : 0);
    return static_cast<std::int16_t>(model::RoundHalfEven(v));
}

bool fitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

float toFloat(double v) {
    return fitsFloat(v) ? static_cast<float>(v) : 0.0f;
}

// A value beyond its field would be stored wrapped or cut: the form refuses
// it, in this order.
struct Range {
    EntryField field;
    bool (*fits)(double);
    EntryField list; // whose なし disables the box; the field itself if none
};
constexpr Range Ranges[] = {
    {EntryField::Rent, model::FitsInt32, EntryField::Rent},
    {EntryField::DepositMonths, fitsFloat, EntryField::DepositMonths},
    {EntryField::KeyMoneyMonths, fitsFloat, EntryField::KeyMoneyMonths},
    {EntryField::FeeAmount, model::FitsInt32, EntryField::FeeKind},
    {EntryField::ParkingFee, model::FitsInt32, EntryField::ParkingKind},
    {EntryField::BusMinutes, model::FitsInt16, EntryField::BusMinutes},
    {EntryField::WalkMinutes, model::FitsInt16, EntryField::WalkMinutes},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number with digit-grouping commas at the start of text (blanks before it
// skipped): the same number without its commas, and the bytes it takes in
// text. Nothing when the text does not start so, or its grouping goes wrong.
struct Grouped {
    std::string plain;
    std::size_t length = 0;
};

std::optional<Grouped> groupedNumber(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    Grouped g;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        g.plain += t[i++];
    const std::size_t first = i;
    while (i < t.size() && isDigit(t[i]) && i - first < 3)
        g.plain += t[i++];
    if (i == first || (i < t.size() && isDigit(t[i])))
        return std::nullopt;
    int groups = 0;
    while (i + 3 < t.size() && t[i] == ',' && isDigit(t[i + 1]) && isDigit(t[i + 2]) &&
           isDigit(t[i + 3])) {
        g.plain.append(t, i + 1, 3);
        i += 4;
        ++groups;
        if (i < t.size() && isDigit(t[i])) // a group of four: not a grouping
            return std::nullopt;
    }
    if (groups == 0)
        return std::nullopt;
    if (i < t.size() && t[i] == '.') {
        g.plain += t[i++];
        while (i < t.size() && isDigit(t[i]))
            g.plain += t[i++];
    }
    // What follows must not look like more of the number ("1,000,00", "1,000e3").
    if (i < t.size() && (t[i] == ',' || t[i] == '.' || t[i] == 'e' || t[i] == 'E'))
        return std::nullopt;
    g.length = i;
    return g;
}

// Bytes of text its number takes (NumberBoxValue); 0 when it holds none.
std::size_t numberBoxLength(std::string_view text) {
    if (const auto g = groupedNumber(text))
        return g->length;
    return model::NumberLength(text);
}

std::string named(EntryField f, const char* rest) {
    return std::string(RuleOf(f).name) + rest;
}

EntryProblem problemOf(EntryField f, std::string message) {
    return {f, f, std::move(message)};
}

EntryProblem tooLong(EntryField f) {
    return problemOf(f, named(f, "が長すぎます（") + std::to_string(RuleOf(f).byteLimit) +
                            "バイトまで）");
}

// The checks of strict mode on a trimmed text box; mends what the boxes
// would mend as the text entered them.
std::optional<EntryProblem> strictText(EntryField f, std::string& text) {
    const FieldRule& rule = RuleOf(f);
    bool valid = true;
    if (!text.empty())
        cp932::toUtf8(text, &valid);
    if (!valid)
        return problemOf(f, named(f, "に使えない文字があります"));

    // A quote would end a stored text early; the boxes turn it into ”.
    text = model::ReplaceQuotes(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = cp932::charLength(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (len == 2) {
            if (rule.box == BoxKind::Code)
                return problemOf(f, named(f, "は半角文字で入力して下さい"));
            out.append(text, i, 2);
        } else if (rule.box == BoxKind::Code && !IsCodeByte(c)) {
            return problemOf(f, named(f, "に使えない文字があります"));
        } else if (c == '\r' || c == '\n') {
            if (rule.box != BoxKind::MultiLine)
                return problemOf(f, named(f, "に使えない文字があります"));
            // CR LF and a lone LF are line breaks; a lone CR stays, as in
            // the sample texts.
            const bool crLf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            out += c == '\n' || crLf ? "\r\n" : "\r";
            if (crLf)
                ++i;
        } else if (c < 0x20 || c == 0x7F) {
            return problemOf(f, named(f, "に使えない文字があります"));
        } else if (rule.upperCaseKeys && c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else {
            out += static_cast<char>(c);
        }
        i += len;
    }
    text = std::move(out);
    // A multi-line text the form stored holds the line breaks its wrapping
    // added beyond the typed bytes: those do not count.
    const std::size_t typed =
        rule.box == BoxKind::MultiLine
            ? text.size() - 2 * static_cast<std::size_t>(WrapInsertedBreaks(text, WrapWidth))
            : text.size();
    if (static_cast<int>(typed) > rule.byteLimit)
        return tooLong(f);
    return std::nullopt;
}

// Normalises one box as the form does; in strict mode first its checks.
std::optional<EntryProblem> normalise(EntryField f, std::string& text, bool strict) {
    const FieldRule& rule = RuleOf(f);
    std::string t = model::TrimSpaces(text);
    if (rule.box == BoxKind::Number) {
        if (strict && !t.empty() && numberBoxLength(t) != t.size())
            return problemOf(f, named(f, "が数値ではありません"));
        t = model::PlainNumber(NumberBoxValue(t));
        // The box's bytes are the digits of a whole number: more of them
        // could never be typed. Decimals are not counted, so a deposit of
        // 1.5 months, which older files hold, comes back in.
        if (strict && static_cast<int>(std::min(t.find('.'), t.size())) > rule.byteLimit)
            return tooLong(f);
    } else if (strict) {
        if (auto problem = strictText(f, t))
            return problem;
    }
    if (rule.box == BoxKind::MultiLine)
        t = WrapText(t, WrapWidth);
    text = std::move(t);
    return std::nullopt;
}

double valueOf(const EntryBoxes& b, EntryField f) {
    return NumberBoxValue(b.text(f));
}

} // namespace

double NumberBoxValue(std::string_view text) {
    if (const auto g = groupedNumber(text))
        return model::NumericValue(g->plain);
    return model::NumericValue(text);
}

const FieldRule& RuleOf(EntryField field) {
    return Rules[static_cast<std::size_t>(field)];
}

ListChoice& EntryBoxes::list(EntryField f) {
    return f == EntryField::Kind ? kind : f == EntryField::FeeKind ? feeKind : parkingKind;
}

const ListChoice& EntryBoxes::list(EntryField f) const {
    return f == EntryField::Kind ? kind : f == EntryField::FeeKind ? feeKind : parkingKind;
}

EntryBoxes BoxesFromRecord(const model::BukkenRecord& r) {
    using F = EntryField;
    EntryBoxes b;
    // Each list holds three items.
    auto choice = [](std::int16_t v) { return ListChoice{v >= 0 && v < 3 ? v : -1, v}; };
    b.text(F::Code) = r.Code;
    b.kind = choice(r.Kind);
    b.text(F::BuildingName) = r.BuildingName;
    b.text(F::RoomNo) = r.RoomNo;
    b.text(F::Layout) = r.Layout;
    b.text(F::Rent) = std::to_string(r.Rent);
    b.text(F::DepositMonths) = model::FormatFloat(r.DepositMonths);
    b.text(F::KeyMoneyMonths) = model::FormatFloat(r.KeyMoneyMonths);
    b.feeKind = choice(r.FeeKind);
    b.text(F::FeeAmount) = std::to_string(r.FeeAmount);
    b.parkingKind = choice(r.ParkingKind);
    b.text(F::ParkingFee) = std::to_string(r.ParkingFee);
    b.text(F::RailLine) = r.RailLine;
    b.text(F::Station) = r.Station;
    b.text(F::BusStop) = r.BusStop;
    b.text(F::BusMinutes) = std::to_string(r.BusMinutes);
    b.text(F::WalkMinutes) = std::to_string(r.WalkMinutes);
    b.text(F::Address) = r.Address;
    b.text(F::Facilities) = r.Facilities;
    b.text(F::Remarks) = r.Remarks;
    return b;
}

void RecordFromBoxes(const EntryBoxes& b, model::BukkenRecord& r) {
    using F = EntryField;
    r.Code = model::FitCode(b.text(F::Code));
    r.Kind = b.kind.value();
    r.RoomNo = b.text(F::RoomNo);
    r.BuildingName = b.text(F::BuildingName);
    r.Layout = b.text(F::Layout);
    r.Rent = toInt32(valueOf(b, F::Rent));
    r.DepositMonths = toFloat(valueOf(b, F::DepositMonths));
    r.KeyMoneyMonths = toFloat(valueOf(b, F::KeyMoneyMonths));
    r.FeeKind = b.feeKind.value();
    r.FeeAmount = toInt32(valueOf(b, F::FeeAmount));
    r.ParkingKind = b.parkingKind.value();
    r.ParkingFee = toInt32(valueOf(b, F::ParkingFee));
    r.RailLine = b.text(F::RailLine);
    r.Station = b.text(F::Station);
    r.WalkMinutes = toInt16(valueOf(b, F::WalkMinutes));
    r.BusStop = b.text(F::BusStop);
    r.BusMinutes = toInt16(valueOf(b, F::BusMinutes));
    r.Address = b.text(F::Address);
    r.Facilities = b.text(F::Facilities);
    r.Remarks = b.text(F::Remarks);
}

EntryResult CheckEntry(const EntryBoxes& boxes, const EntryOptions& options) {
    EntryResult result;
    result.boxes = boxes;
    EntryBoxes& b = result.boxes;

    for (int i = 0; i < EntryFieldCount; ++i) {
        const auto f = static_cast<EntryField>(i);
        if (RuleOf(f).list)
            continue;
        if (auto problem = normalise(f, b.text(f), options.strict)) {
            result.problem = std::move(problem);
            return result;
        }
    }

    for (const Range& range : Ranges) {
        if (range.fits(valueOf(b, range.field)))
            continue;
        EntryProblem problem = problemOf(range.field, named(range.field, "の値が範囲外です"));
        if (range.list != range.field && b.list(range.list).selected <= 0)
            problem.focus = range.list;
        result.problem = std::move(problem);
        return result;
    }

    if (options.requireCode && b.text(EntryField::Code).empty()) {
        result.problem = problemOf(EntryField::Code, "物件コードが未入力です");
        return result;
    }

    RecordFromBoxes(b, result.record);
    return result;
}

} // namespace mimosa::entry
