/*
 * Turns the bytes of a CSV file into checked property records and, as a separate step, puts them
 * into the list. ReadCsvImport maps the header, then lays the cells of each row over a base record
 * and runs the entry form's check on the result; the code that comes out decides whether the row
 * belongs to an existing slot or is new. Rows that fail are kept with their line and reason for
 * the report. Accepted rows carry slot numbers, so ApplyCsvImport has to be given the list in the
 * state it was read against.
 */
#include "list/CsvImport.h"

#include "entry/EntryRules.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/TextRules.h"

#include <charconv>
#include <unordered_map>

namespace mimosa::list {

namespace cp932 = model::cp932;
using entry::EntryField;

namespace {

// The form field of each record field (record order); Reserved has none.
constexpr std::array<int, CsvFieldCount> FormField = {
    -1,
    static_cast<int>(EntryField::Kind),
    static_cast<int>(EntryField::Code),
    static_cast<int>(EntryField::RoomNo),
    static_cast<int>(EntryField::BuildingName),
    static_cast<int>(EntryField::Layout),
    static_cast<int>(EntryField::Rent),
    static_cast<int>(EntryField::DepositMonths),
    static_cast<int>(EntryField::KeyMoneyMonths),
    static_cast<int>(EntryField::FeeKind),
    static_cast<int>(EntryField::FeeAmount),
    static_cast<int>(EntryField::ParkingKind),
    static_cast<int>(EntryField::ParkingFee),
    static_cast<int>(EntryField::RailLine),
    static_cast<int>(EntryField::Station),
    static_cast<int>(EntryField::WalkMinutes),
    static_cast<int>(EntryField::BusStop),
    static_cast<int>(EntryField::BusMinutes),
    static_cast<int>(EntryField::Address),
    static_cast<int>(EntryField::Facilities),
    static_cast<int>(EntryField::Remarks),
};

// A whole decimal integer that fits 16 bits, nothing else.
bool readInt16(std::string_view text, std::int16_t& value) {
    // The view is pointed at this local copy, so the copy has to live until the parse is done.
    const std::string trimmed = model::TrimSpaces(text);
    text = trimmed;
    // from_chars takes a leading minus but not a plus, so "+5" is read as "5".
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // "40000" fails through ec as out of range, "12a" and "1.5" because the parse stops before the
    // end of the text.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A list cell: one of its texts or an index.
bool readListChoice(std::string_view cp932Text, std::size_t f, entry::ListChoice& choice) {
    const std::string text = model::TrimSpaces(cp932Text);
    // CsvListItems is null for fields without a list, so f has to be one of the three list fields;
    // readCells tests that before calling.
    const auto& items = *CsvListItems(f);
    for (int i = 0; i < 3; ++i) {
        if (text == items[static_cast<std::size_t>(i)]) {
            choice = {i, static_cast<std::int16_t>(i)};
            return true;
        }
    }
    std::int16_t v = 0;
    // No text matched, so the cell must be an index. "2" gives {2, 2}; "7" gives {-1, 7}, which
    // keeps the number while marking that no list item stands for it.
    if (!readInt16(text, v))
        return false;
    choice = {v >= 0 && v < 3 ? v : -1, v};
    return true;
}

std::string listHint(std::size_t f) {
    const auto& items = *CsvListItems(f);
    return "（" + cp932::toUtf8(items[0]) + "・" + cp932::toUtf8(items[1]) + "・" +
           cp932::toUtf8(items[2]) + " か 0〜2）";
}

// The cells of one row that the file gives, as CP932 texts.
struct Given {
    // All three arrays are indexed by record field, not by file column. A list field fills choice
    // and leaves text empty, other form fields the reverse; Reserved has its own member.
    std::array<bool, CsvFieldCount> present{};
    std::array<std::string, CsvFieldCount> text;
    std::array<entry::ListChoice, CsvFieldCount> choice;
    std::int16_t reserved = 0;
};

// Reads the row's cells; a reason (UTF-8) when one cannot be taken.
std::string readCells(const CsvRow& row, const CsvHeader& header, CsvEncoding encoding,
                      Given& given) {
    static const std::string empty;
    for (std::size_t f = 0; f < CsvFieldCount; ++f) {
        if (!header.column[f])
            continue;
        const std::size_t c = *header.column[f];
        // A row shorter than the header reads as empty cells, and those still count as present:
        // with five columns and three cells, the last two fields are given as empty rather than
        // left at the base record's value.
        const std::string& cell = c < row.fields.size() ? row.fields[c] : empty;
        // The message names the column without its unit: "家賃(円)" becomes "家賃". With no parenthesis
        // find returns npos and substr keeps the whole name.
        const std::string name(CsvColumnNames()[f].substr(0, CsvColumnNames()[f].find('(')));
        std::string problem;
        std::optional<std::string> text = CsvCellText(cell, encoding, &problem);
        if (!text)
            return name + ": " + problem;
        given.present[f] = true;
        if (f == CsvReserved) {
            // An empty cell is refused here too, as readInt16 takes no empty text.
            if (!readInt16(*text, given.reserved))
                return name + "が数値ではありません";
        } else if (CsvListItems(f)) {
            if (!readListChoice(*text, f, given.choice[f]))
                return name + "の「" + cp932::toUtf8(*text) + "」は一覧にありません" + listHint(f);
        } else {
            given.text[f] = std::move(*text);
        }
    }
    return {};
}

// The given cells over the form's boxes of a base record, through the form's
// rules in their strict mode.
entry::EntryResult check(const Given& given, entry::EntryBoxes boxes) {
    // boxes is a copy, so the caller can pass the same default boxes for each row. Fields the file
    // lacks keep the base record's value; Reserved has no box and is set later by ReadCsvImport.
    for (std::size_t f = 0; f < CsvFieldCount; ++f) {
        if (!given.present[f] || FormField[f] < 0)
            continue;
        const auto field = static_cast<EntryField>(FormField[f]);
        if (CsvListItems(f))
            boxes.list(field) = given.choice[f];
        else
            boxes.text(field) = given.text[f];
    }
    entry::EntryOptions options;
    options.requireCode = true;
    options.strict = true;
    return entry::CheckEntry(boxes, options);
}

bool allPresent(const Given& given) {
    // Reserved is left out because check does not use it; a file lacking just that column needs no
    // second check.
    for (std::size_t f = 0; f < CsvFieldCount; ++f)
        if (!given.present[f] && f != CsvReserved)
            return false;
    return true;
}

std::string codeText(const std::string& code) {
    return cp932::toUtf8(model::TrimTrailingSpaces(code));
}

} // namespace

CsvImport ReadCsvImport(std::string_view bytes, const std::vector<model::BukkenRecord>& list,
                        int recordCount, const model::BukkenRecord& defaults) {
    CsvImport out;
    const CsvTable table = ParseCsv(bytes);
    out.encoding = table.encoding;
    // Each early return with fatal set leaves rows empty, so applying such an import changes
    // nothing.
    if (table.errorLine > 0) {
        out.fatal = std::to_string(table.errorLine) +
                    " 行目から CSV の形式が正しくありません（閉じていない引用符など）";
        return out;
    }
    if (table.rows.empty()) {
        out.fatal = "ファイルに行がありません";
        return out;
    }
    // ParseCsv drops rows whose cells are all empty, so the header may stand below blank lines.
    const CsvHeader header = MapCsvHeader(table.rows.front().fields, table.encoding);
    if (!header.column[CsvCode]) {
        out.fatal = "1 行目の見出しに「物件コード」の列がありません";
        return out;
    }
    out.ignored = header.unknown;
    // Of two columns with the same name the first is used, so the second is reported among the
    // unused ones.
    out.ignored.insert(out.ignored.end(), header.duplicate.begin(), header.duplicate.end());
    for (std::size_t f = 0; f < CsvFieldCount; ++f)
        if (!header.column[f] && f != CsvReserved)
            out.missing.emplace_back(CsvColumnNames()[f]);

    // The live slot of each code (codes that differ only in the case of their
    // letters are one, as for the entry form); the first one when a code
    // stands twice.
    std::unordered_map<std::string, int> slotOfCode;
    const int count = std::min(recordCount, static_cast<int>(list.size()));
    // Going downwards lets the lowest slot be stored last: for a code in slots 5 and 2, the entry
    // for 5 is overwritten by 2.
    for (int i = count - 1; i >= 0; --i)
        if (!model::IsBlankCode(list[static_cast<std::size_t>(i)].Code))
            slotOfCode[model::CodeKey(list[static_cast<std::size_t>(i)].Code)] = i;
    std::unordered_map<std::string, int> lineOfCode; // codes taken from this file
    const entry::EntryBoxes defaultBoxes = entry::BoxesFromRecord(defaults);

    out.rows.reserve(table.rows.size());
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        ++out.rowsRead;
        auto refuse = [&](std::string reason) {
            out.refused.push_back({row.line, std::move(reason)});
        };
        Given given;
        if (std::string problem = readCells(row, header, table.encoding, given); !problem.empty()) {
            refuse(std::move(problem));
            continue;
        }
        // The slot is not known yet, so the first check runs over the defaults; its record
        // supplies the code for the lookup.
        entry::EntryResult result = check(given, defaultBoxes);
        if (!result.ok()) {
            refuse(result.problem->message);
            continue;
        }
        const std::string key = model::CodeKey(result.record.Code);
        const auto known = slotOfCode.find(key);
        const int slot = known == slotOfCode.end() ? -1 : known->second;
        // A known property keeps what the file does not give.
        if (slot >= 0 && !allPresent(given)) {
            // With only code and rent in the file, the first result holds defaults in the other
            // fields. Checking again over the stored property keeps its values there. When all
            // form fields are given, the base would be overwritten anyway and this pass is
            // skipped.
            result = check(given, entry::BoxesFromRecord(list[static_cast<std::size_t>(slot)]));
            if (!result.ok()) {
                refuse(result.problem->message);
                continue;
            }
        }
        if (auto [at, fresh] = lineOfCode.emplace(key, row.line); !fresh) {
            refuse("物件コード " + codeText(result.record.Code) + " は " +
                   std::to_string(at->second) + " 行目と重なっています");
            continue;
        }
        // The file's value comes first, then the stored property's, then 0.
        result.record.Reserved = given.present[CsvReserved] ? given.reserved
                                 : slot >= 0 ? list[static_cast<std::size_t>(slot)].Reserved
                                             : std::int16_t{0};
        (slot >= 0 ? out.existingCount : out.newCount) += 1;
        out.rows.push_back({row.line, std::move(result.record), slot});
    }
    return out;
}

int FreeSlots(int recordCount) {
    return std::max(0, model::MaxRecords - recordCount);
}

CsvImportResult ApplyCsvImport(const CsvImport& import, bool replaceExisting,
                               std::vector<model::BukkenRecord>& list, std::int16_t& recordCount) {
    CsvImportResult result;
    // Slots up to MaxRecords must exist before new records are written by index at recordCount.
    if (list.size() < static_cast<std::size_t>(model::MaxRecords))
        list.resize(model::MaxRecords);
    for (const CsvImportRow& row : import.rows) {
        if (row.existingSlot >= 0) {
            // Without replaceExisting a known row is passed over and appears in none of the
            // result's figures.
            if (replaceExisting) {
                list[static_cast<std::size_t>(row.existingSlot)] = row.record;
                result.replaced.push_back(row.existingSlot);
            }
        } else if (FreeSlots(recordCount) > 0) {
            // recordCount is both the next free slot and the fill level, so it moves with each
            // addition. With 2 slots free and 5 new rows, the first 2 in file order go in and left
            // ends at 3; replacements further down still take place.
            list[static_cast<std::size_t>(recordCount)] = row.record;
            result.added.push_back(recordCount);
            ++recordCount;
        } else {
            ++result.left;
        }
    }
    return result;
}

std::string CsvImportReport(const CsvImport& import, std::string_view fileNameUtf8) {
    auto join = [](const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names)
            s += (s.empty() ? "" : "、") + n;
        return s.empty() ? std::string("なし") : s;
    };
    // The text is put together in UTF-8, like the names and reasons it takes in, and converted to
    // CP932 once at the end.
    std::string text = "CSV取込の報告\r\n";
    text += "ファイル: " + std::string(fileNameUtf8) + "\r\n";
    text += std::string("文字コード: ") +
            (import.encoding == CsvEncoding::Utf8 ? "UTF-8" : "Shift_JIS") + "\r\n";
    text += "読んだ行: " + std::to_string(import.rowsRead) + "\r\n";
    text += "新しい物件: " + std::to_string(import.newCount) + "\r\n";
    text += "一覧にある物件: " + std::to_string(import.existingCount) + "\r\n";
    text += "取り込めない行: " + std::to_string(import.refused.size()) + "\r\n";
    text += "使わない列: " + join(import.ignored) + "\r\n";
    text += "ない列: " + join(import.missing) + "\r\n";
    if (!import.fatal.empty())
        text += import.fatal + "\r\n";
    text += "\r\n";
    // Every refused row is written, whereas the dialog cuts its list at ShownProblems.
    for (const CsvProblem& p : import.refused)
        text += std::to_string(p.line) + " 行目: " + p.reason + "\r\n";
    return cp932::fromUtf8(text);
}

} // namespace mimosa::list
