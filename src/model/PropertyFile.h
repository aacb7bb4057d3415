#pragma once
// The property data file AppPath + "BUKKEN.DAT" and the record layout shared
// with the export file.
#include "model/AtomicFile.h"
#include "model/BukkenRecord.h"
#include "model/ItemIO.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mimosa::model {

// The 21 field items of one record, without the closing empty line.
void WriteRecordFields(ItemWriter& w, const BukkenRecord& r);

// Reads one field item into its field; false when the item fails.
template <class Field> bool ReadField(ItemReader& in, Field& field, bool isCode) {
    if constexpr (std::is_same_v<Field, std::int16_t>)
        return in.readInt16(field);
    else if constexpr (std::is_same_v<Field, std::int32_t>)
        return in.readInt32(field);
    else if constexpr (std::is_same_v<Field, float>)
        return in.readFloat(field);
    else
        return isCode ? in.readCode(field) : in.readText(field);
}

// The 22 items of one record, the last being the empty line.
void WriteRecord(ItemWriter& w, const BukkenRecord& r);

// Reads the 22 items of one record; false when any item fails.
bool ReadRecord(ItemReader& r, BukkenRecord& out);

// Fills slots from 0 upward, stopping at the first record that fails or when
// slots is full; records with a blank code are dropped. addLine is called with
// each live slot as it is filled. Returns the number of slots filled.
int ParsePropertyData(std::string_view bytes, std::vector<BukkenRecord>& slots,
                      const std::function<void(int slot)>& addLine);

struct PropertyLoad {
    int count = 0;         // slots filled
    bool complete = false; // nothing but blanks and line ends left unread
};

// ParsePropertyData that also tells whether the load stopped short (a damaged
// record, or more records than slots).
PropertyLoad ParsePropertyRecords(std::string_view bytes, std::vector<BukkenRecord>& slots,
                                  const std::function<void(int slot)>& addLine);

// The live records (non-blank codes) of slots 0..count-1, in slot order.
std::string SerializePropertyData(const std::vector<BukkenRecord>& slots, int count);

// Global forms: State().PropertyList and RecordCount. A load that stops short
// keeps a copy of the file as read in PropertyBackupFilePath(), since the next
// save writes only what was loaded; a file that cannot be read at all is moved
// there (older backups move down, see Backups.h). Returns what the user is to
// be told about it (UTF-8, CR LF between lines), or nothing when the file
// loaded whole or is not there.
std::string PropertyBackupFilePath(); // AppPath + "BUKKEN.DAT.bak"
std::string LoadPropertyFile(const std::function<void(int slot)>& addListLine);
// The bare write; changes save through ui::SaveListNow (StoredFiles.h).
WriteResult SavePropertyFile();

} // namespace mimosa::model
