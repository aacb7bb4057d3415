#pragma once
// CSV取込 without its window: a CSV file read into records through the entry
// form's own rules, matched against the list by code, and nothing changed
// until ApplyCsvImport.
//
// Columns are found by their header names in any order. A row for a code the
// list holds (model::SameCode) starts from that property, so a file with only some columns
// changes only those; a new one starts from the default property. 予備
// (Reserved), when the file has no such column, is 0 for a new property and
// kept for a replaced one.
#include "list/CsvFile.h"
#include "model/BukkenRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace mimosa::list {

struct CsvProblem {
    int line = 0;       // physical line the row starts on
    std::string reason; // UTF-8
};

struct CsvImportRow {
    int line = 0;
    model::BukkenRecord record;
    int existingSlot = -1; // slot of the property with this code, or -1
};

struct CsvImport {
    CsvEncoding encoding = CsvEncoding::Cp932;
    int rowsRead = 0;                 // data rows, the header not counted
    std::vector<std::string> ignored; // UTF-8 names of columns not taken
    std::vector<std::string> missing; // UTF-8 names of fields the file lacks
    std::vector<CsvImportRow> rows;   // the rows that passed, in file order
    std::vector<CsvProblem> refused;  // in file order
    int newCount = 0;                 // rows for codes the list lacks
    int existingCount = 0;            // rows for codes the list holds
    std::string fatal;                // UTF-8; non-empty: nothing can be taken
};

// list and recordCount are the list as it stands; defaults the default
// property.
CsvImport ReadCsvImport(std::string_view bytes, const std::vector<model::BukkenRecord>& list,
                        int recordCount, const model::BukkenRecord& defaults);

// Slots still free for new properties (deleted slots count until the next
// load, as for 追加).
int FreeSlots(int recordCount);

struct CsvImportResult {
    std::vector<int> added;    // slots of new properties, in file order
    std::vector<int> replaced; // slots overwritten, in file order
    int left = 0;              // new properties that did not fit
};

// New properties go into the next free slots, as many as fit; properties of
// known codes are overwritten or left alone.
CsvImportResult ApplyCsvImport(const CsvImport& import, bool replaceExisting,
                               std::vector<model::BukkenRecord>& list, std::int16_t& recordCount);

// The whole report as a text file: CP932, CR LF lines.
std::string CsvImportReport(const CsvImport& import, std::string_view fileNameUtf8);

} // namespace mimosa::list
