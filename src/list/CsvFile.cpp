/*
 * Turns property records into CSV text and CSV files back into rows of cells. Writing assembles
 * the text in CP932 and converts it to UTF-8 at the end when asked. Reading starts with ParseCsv,
 * which detects the encoding and lets libcsv split the bytes. The cells keep the file's encoding,
 * so the detected value must go along to MapCsvHeader and CsvCellText.
 */
#include "list/CsvFile.h"

#include "model/Cp932.h"
#include "model/NumberFormat.h"
#include "model/TextRules.h"

#include <csv.h>

#include <cstdio>
#include <type_traits>

namespace mimosa::list {

namespace cp932 = model::cp932;

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// The position is the field number: it must match the order in which ForEachRecordField visits the
// fields, or values land under the wrong heading.
constexpr std::array<std::string_view, CsvFieldCount> ColumnNames = {
    "予備",           "種類",       "物件コード", "号室",     "物件名",         "間取",
    "家賃(円)",       "敷金(ヶ月)", "礼金(ヶ月)", "他費用",   "他費用金額(円)", "駐車場",
    "駐車場料金(円)", "路線",       "最寄駅",     "徒歩(分)", "バス停",         "バス(分)",
    "所在地",         "付帯設備",   "備考"};

} // namespace

// Choice texts in CP932 for the three fields stored as a number, null for the others. The lists
// are converted once, at the first call, and static storage keeps the returned pointer valid.
const std::array<std::string, 3>* CsvListItems(std::size_t f) {
    auto convert = [](const std::array<const char*, 3>& utf8) {
        return std::array<std::string, 3>{cp932::fromUtf8(utf8[0]), cp932::fromUtf8(utf8[1]),
                                          cp932::fromUtf8(utf8[2])};
    };
    static const std::array<std::string, 3> kinds = convert(model::KindItems);
    static const std::array<std::string, 3> fees = convert(model::FeeKindItems);
    static const std::array<std::string, 3> parking = convert(model::ParkingKindItems);
    switch (f) {
    case CsvKind:
        return &kinds;
    case CsvFeeKind:
        return &fees;
    case CsvParkingKind:
        return &parking;
    default:
        return nullptr;
    }
}

namespace {

void appendRecord(std::string& out, const model::BukkenRecord& r) {
    std::size_t f = 0;
    model::ForEachRecordField(r, [&](const auto& field, bool isCode) {
        if (f > 0)
            out += ',';
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::string>) {
            if (isCode)
                AppendCsvCell(out, model::TrimTrailingSpaces(field));
            else
                AppendCsvCell(out, field);
        } else if constexpr (std::is_same_v<Field, float>) {
            out += model::FormatFloat(field);
        } else {
            const auto* items = CsvListItems(f);
            // A choice of 1 writes the second text; a number outside 0 to 2, such as 3, is written
            // as digits instead of serving as an index.
            if (items && field >= 0 && field < 3)
                out += (*items)[static_cast<std::size_t>(field)];
            else
                out += std::to_string(field);
        }
        ++f;
    });
    out += "\r\n";
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view s, bool& nonAscii) {
    nonAscii = false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        nonAscii = true;
        int len;
        // Bounds for the second byte, narrowed after four lead bytes. After E0 it starts at A0, so
        // the smallest result is U+0800; after ED it ends at 9F, giving at most U+D7FF, just below
        // the surrogates.
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // The length test comes first, so a sequence cut off at the end is not read beyond it.
        if (end - p < len || p[1] < lo || p[1] > hi)
            return false;
        for (int k = 2; k < len; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += len;
    }
    return true;
}

// A column name without its unit: "家賃(円)" and "家賃（円）" → "家賃".
std::string_view baseName(std::string_view name) {
    for (std::string_view open : {std::string_view("("), std::string_view("\uFF08")}) {
        const std::string_view close = open == "(" ? ")" : "\uFF09";
        if (name.size() > close.size() &&
            name.compare(name.size() - close.size(), close.size(), close) == 0) {
            // In "家賃(円)" the bracket is at byte 6, so the two characters before it remain. A name
            // that is nothing but a bracketed unit is kept whole, since at would be 0.
            const auto at = name.rfind(open);
            if (at != std::string_view::npos && at > 0)
                return name.substr(0, at);
        }
    }
    return name;
}

// The first character of a UTF-8 text that has no CP932 form.
std::string firstUnconvertible(std::string_view utf8) {
    // Goes one character at a time, as converting the whole text tells only that something was
    // replaced, not where.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        len = std::min(len, utf8.size() - i);
        bool replaced = false;
        cp932::fromUtf8(utf8.substr(i, len), &replaced);
        if (replaced)
            return std::string(utf8.substr(i, len));
        i += len;
    }
    return {};
}

// Names the character also by its code point: the font may have no glyph.
std::string unconvertibleMessage(std::string_view utf8Char) {
    char32_t cp = 0;
    if (!utf8Char.empty()) {
        const auto b = static_cast<unsigned char>(utf8Char[0]);
        // The mask keeps the payload bits of the lead byte: for E2 82 AC it is 0xFF >> 4 = 0x0F,
        // leaving 2, and the loop shifts in 02 and 2C to give U+20AC.
        cp = utf8Char.size() == 1 ? b : b & (0xFF >> (utf8Char.size() + 1));
        for (std::size_t i = 1; i < utf8Char.size(); ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8Char[i]) & 0x3F);
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return "「" + std::string(utf8Char) + "」(" + code + ") は Shift_JIS にない文字です";
}

// Rows as libcsv reports them, each with the physical line it starts on.
struct ParseState {
    CsvTable table;
    CsvRow row;
    int line = 0;
    // True from the first non-blank line of a row until onRow, across line breaks inside quoted
    // cells.
    bool inRow = false;
};

void onField(void* data, std::size_t size, void* state) {
    auto& s = *static_cast<ParseState*>(state);
    s.row.fields.emplace_back(static_cast<const char*>(data), size);
}

void onRow(int, void* state) {
    auto& s = *static_cast<ParseState*>(state);
    // A row whose cells hold nothing but spaces and tabs, such as ",,", does not enter the table.
    bool empty = true;
    for (const std::string& f : s.row.fields)
        if (f.find_first_not_of(" \t") != std::string::npos)
            empty = false;
    if (!empty)
        s.table.rows.push_back(std::move(s.row));
    s.row = CsvRow{};
    s.inRow = false;
}

// Blanks around a cell are part of it; the rules decide what to trim.
int noSpace(unsigned char) {
    return 0;
}

} // namespace

const std::array<std::string_view, CsvFieldCount>& CsvColumnNames() {
    return ColumnNames;
}

// Quotes only where needed: a"b becomes "a""b", and an empty text stays empty. Blanks at either
// end are quoted for readers that trim bare cells. Looking at single bytes works for CP932 because
// its second bytes start at 0x40, above the characters searched for.
void AppendCsvCell(std::string& out, std::string_view field) {
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                           field.back() == ' ' || field.back() == '\t'));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Records follow the heading line in the order of slots; a slot outside the list is passed over.
// lossless may be null.
std::string CsvContent(const std::vector<model::BukkenRecord>& list, const std::vector<int>& slots,
                       CsvEncoding encoding, bool* lossless) {
    if (lossless)
        *lossless = true;
    std::string out;
    out.reserve(256 + slots.size() * 320);
    for (std::size_t f = 0; f < CsvFieldCount; ++f) {
        if (f > 0)
            out += ',';
        out += cp932::fromUtf8(ColumnNames[f]);
    }
    out += "\r\n";
    for (int slot : slots)
        if (slot >= 0 && static_cast<std::size_t>(slot) < list.size())
            appendRecord(out, list[static_cast<std::size_t>(slot)]);
    if (encoding == CsvEncoding::Cp932)
        return out;
    return std::string(Bom) + cp932::toUtf8(out, lossless);
}

// Without a byte order mark, UTF-8 needs at least one non-ASCII character and no invalid sequence.
// Plain ASCII therefore comes out as Cp932.
CsvEncoding DetectCsvEncoding(std::string_view bytes) {
    if (bytes.starts_with(Bom))
        return CsvEncoding::Utf8;
    bool nonAscii = false;
    return isValidUtf8(bytes, nonAscii) && nonAscii ? CsvEncoding::Utf8 : CsvEncoding::Cp932;
}

CsvTable ParseCsv(std::string_view bytes) {
    ParseState s;
    s.table.encoding = DetectCsvEncoding(bytes);
    if (bytes.starts_with(Bom))
        bytes.remove_prefix(Bom.size());

    csv_parser p{};
    // Strict mode makes a misplaced quote an error; the second flag does the same for a quote
    // still open at csv_fini.
    csv_init(&p, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_space_func(&p, noSpace);
    csv_set_blk_size(&p, 1024);
    int rowLine = 0;
    // One physical line at a time (CR LF, CR or LF ends one), so that each
    // row knows the line it starts on.
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        // In "a\r\nb" the search stops at 1, end becomes 2, and the LF test moves it to 3, so CR
        // LF counts as one line.
        end = end == bytes.size() ? end : end + 1;
        if (end < bytes.size() && bytes[end - 1] == '\r' && bytes[end] == '\n')
            ++end;
        ++s.line;
        const std::string_view line = bytes.substr(at, end - at);
        if (!s.inRow && line.find_first_not_of("\r\n") != std::string_view::npos) {
            s.inRow = true;
            rowLine = s.line;
            s.row.line = rowLine;
        }
        // libcsv consumes less than it was given when it meets an error; rows completed before it
        // are still returned.
        if (csv_parse(&p, line.data(), line.size(), onField, onRow, &s) != line.size()) {
            s.table.errorLine = s.line;
            csv_free(&p);
            return std::move(s.table);
        }
        at = end;
    }
    // Ends a last row that has no line break, through the same callbacks. An unclosed quote shows
    // only here, and the line named is where the latest row began.
    if (csv_fini(&p, onField, onRow, &s) != 0)
        s.table.errorLine = rowLine > 0 ? rowLine : 1;
    csv_free(&p);
    return std::move(s.table);
}

CsvHeader MapCsvHeader(const std::vector<std::string>& cells, CsvEncoding encoding) {
    CsvHeader header;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // Trimming works on CP932, so a UTF-8 heading goes there and back before it is compared
        // with the UTF-8 names.
        const std::string name = cp932::toUtf8(model::TrimSpacesTabsAndFullWidthSpaces(
            encoding == CsvEncoding::Utf8 ? cp932::fromUtf8(cells[c]) : cells[c]));
        std::optional<std::size_t> field;
        // Units are ignored on both sides, so "家賃" finds "家賃(円)". The names must therefore differ
        // without their units; of two alike the earlier would win.
        for (std::size_t f = 0; f < CsvFieldCount && !field; ++f)
            if (name == ColumnNames[f] || baseName(name) == baseName(ColumnNames[f]))
                field = f;
        if (!field) {
            if (!name.empty())
                header.unknown.push_back(name);
        } else if (header.column[*field]) {
            header.duplicate.push_back(name);
        } else {
            header.column[*field] = c;
        }
    }
    return header;
}

// Gives the cell in CP932, or nullopt when a UTF-8 cell cannot be carried over in full. A CP932
// cell is passed on unchecked, so problem, which may be null, is written only for UTF-8.
std::optional<std::string> CsvCellText(std::string_view cell, CsvEncoding encoding,
                                       std::string* problem) {
    std::string text;
    if (encoding == CsvEncoding::Utf8) {
        bool replaced = false;
        text = cp932::fromUtf8(cell, &replaced);
        if (replaced) {
            bool nonAscii = false;
            if (problem)
                *problem = isValidUtf8(cell, nonAscii)
                               ? unconvertibleMessage(firstUnconvertible(cell))
                               : std::string("UTF-8 として読めない文字があります");
            return std::nullopt;
        }
    } else {
        text = std::string(cell);
    }
    return text;
}

} // namespace mimosa::list
