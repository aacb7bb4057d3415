#pragma once
// The property list as a CSV file a spreadsheet opens: a header row of
// Japanese column names, one per record field in record order, then one row
// per property; RFC 4180 quoting, CR LF rows. Written in CP932 (what Excel in
// Japan opens directly) or UTF-8 with a BOM; read in either.
//
// Numbers are plain decimals (0.5, not .5). 種類, 他費用 and 駐車場 are written
// as their list texts ("マンション"); a value outside its list as its index.
// 予備 (Reserved) is written as a number so that nothing is lost on the way
// back.
#include "model/BukkenRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mimosa::list {

inline constexpr std::size_t CsvFieldCount = 21;

// The column names in record order, UTF-8. A name may carry its unit in
// parentheses, "家賃(円)"; a header without the unit is taken too.
const std::array<std::string_view, CsvFieldCount>& CsvColumnNames();

// Record field numbers (0-based, record order) of the columns that matter
// outside this module.
enum CsvField : std::size_t {
    CsvReserved = 0,
    CsvKind = 1,
    CsvCode = 2,
    CsvFeeKind = 9,
    CsvParkingKind = 11,
};

enum class CsvEncoding { Cp932, Utf8 };

// The header and the rows of the given slots, in that order, as the file's
// bytes. In UTF-8, *lossless (when given) tells whether every text had a
// UTF-8 form; a byte sequence that is not CP932 becomes U+FFFD.
std::string CsvContent(const std::vector<model::BukkenRecord>& list, const std::vector<int>& slots,
                       CsvEncoding encoding, bool* lossless = nullptr);

// One field as a CSV cell: quoted (inner quotes doubled) when it holds a
// comma, a quote, a line break or blanks at either end.
void AppendCsvCell(std::string& out, std::string_view field);

// A CSV file split into rows by libcsv. Fields are bytes as in the file
// (after the BOM), in the file's encoding.
struct CsvRow {
    int line = 0; // physical line the row starts on, 1 for the first
    std::vector<std::string> fields;
};

struct CsvTable {
    CsvEncoding encoding = CsvEncoding::Cp932;
    std::vector<CsvRow> rows; // rows whose cells are all empty are left out
    int errorLine = 0;        // > 0: the file is not well-formed CSV from here
};

// A BOM or valid UTF-8 is UTF-8; anything else CP932.
CsvEncoding DetectCsvEncoding(std::string_view bytes);

CsvTable ParseCsv(std::string_view bytes);

// The largest file CSV取込 reads: far above 3000 properties in either encoding.
inline constexpr std::size_t MaxCsvFileBytes = 16u << 20;

// How the header row maps onto the record.
struct CsvHeader {
    // Column of each record field, or nullopt when the file has none.
    std::array<std::optional<std::size_t>, CsvFieldCount> column;
    std::vector<std::string> unknown;   // UTF-8 names of the columns not taken
    std::vector<std::string> duplicate; // UTF-8 names that stand twice; the first is taken
};

// Maps a header row (cells in the file's encoding).
CsvHeader MapCsvHeader(const std::vector<std::string>& cells, CsvEncoding encoding);

// The list texts of 種類, 他費用 or 駐車場 (CsvKind, CsvFeeKind,
// CsvParkingKind) in CP932; null for any other field.
const std::array<std::string, 3>* CsvListItems(std::size_t field);

// One cell as CP932 text: a CP932 cell as it is (the entry rules refuse bytes
// that are not CP932), a UTF-8 one converted. On failure *problem (UTF-8) says
// why: a character with no CP932 form, or bytes that are not UTF-8.
std::optional<std::string> CsvCellText(std::string_view cell, CsvEncoding encoding,
                                       std::string* problem);

} // namespace mimosa::list
