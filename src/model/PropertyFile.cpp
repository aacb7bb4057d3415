#include "model/PropertyFile.h"

#include "model/AppState.h"

#include <cstdio>
#include <sys/stat.h>

namespace mimosa::model {

void WriteRecordFields(ItemWriter& w, const BukkenRecord& r) {
    ForEachRecordField(r, [&](const auto& field, bool isCode) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) {
            if (isCode)
                w.code(field);
            else
                w.text(field);
        } else {
            w.number(field);
        }
    });
}

void WriteRecord(ItemWriter& w, const BukkenRecord& r) {
    WriteRecordFields(w, r);
    w.endOfRecord();
}

bool ReadRecord(ItemReader& r, BukkenRecord& out) {
    bool ok = true;
    ForEachRecordField(out,
                       [&](auto& field, bool isCode) { ok = ok && ReadField(r, field, isCode); });
    return ok && r.readEndOfRecord();
}

PropertyLoad ParsePropertyRecords(std::string_view bytes, std::vector<BukkenRecord>& slots,
                                  const std::function<void(int slot)>& addLine) {
    ItemReader in(bytes, false);
    BukkenRecord spare;
    std::size_t i = 0;
    std::size_t taken = 0; // end of the last record read whole
    while (true) {
        // Reading straight into the slot reuses its buffers; a record that
        // fails leaves the slot outside the count, where nothing is of meaning.
        BukkenRecord& target = i < slots.size() ? slots[i] : spare;
        if (!ReadRecord(in, target) || i >= slots.size())
            break;
        taken = in.position();
        if (IsBlankCode(target.Code))
            continue;
        if (addLine)
            addLine(static_cast<int>(i));
        ++i;
    }
    // Only blanks and line ends after the last whole record lose nothing.
    const bool complete = bytes.find_first_not_of(" \r\n", taken) == std::string_view::npos;
    return {static_cast<int>(i), complete};
}

int ParsePropertyData(std::string_view bytes, std::vector<BukkenRecord>& slots,
                      const std::function<void(int slot)>& addLine) {
    return ParsePropertyRecords(bytes, slots, addLine).count;
}

std::string SerializePropertyData(const std::vector<BukkenRecord>& slots, int count) {
    std::string out;
    const std::size_t n = std::min(slots.size(), static_cast<std::size_t>(std::max(count, 0)));
    std::size_t size = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const BukkenRecord& r = slots[i];
        size += 160 + r.RoomNo.size() + r.BuildingName.size() + r.Layout.size() +
                r.RailLine.size() + r.Station.size() + r.BusStop.size() + r.Address.size() +
                r.Facilities.size() + r.Remarks.size();
    }
    out.reserve(size);
    ItemWriter w(out);
    for (std::size_t i = 0; i < n; ++i)
        if (!IsBlankCode(slots[i].Code))
            WriteRecord(w, slots[i]);
    return out;
}

std::string PropertyBackupFilePath() {
    return State().AppPath + PropertyFileName + ".bak";
}

void LoadPropertyFile(const std::function<void(int slot)>& addListLine) {
    AppState& st = State();
    st.PropertyList.resize(MaxRecords);
    std::optional<std::string> bytes = ReadWholeFile(PropertyFilePath());
    if (!bytes) {
        st.RecordCount = 0;
        // A file that is there but cannot be read would be replaced by the
        // next save: move it aside whole, where a damaged file is kept.
        struct stat info {};
        if (::lstat(PropertyFilePath().c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            std::rename(PropertyFilePath().c_str(), PropertyBackupFilePath().c_str());
        return;
    }
    PropertyLoad load = ParsePropertyRecords(*bytes, st.PropertyList, addListLine);
    st.RecordCount = static_cast<std::int16_t>(load.count);
    // The next save writes only what was loaded; keep the file as it was so
    // that the records after the damage can still be recovered by hand.
    if (!load.complete)
        WriteFileAtomic(PropertyBackupFilePath(), *bytes);
}

WriteResult SavePropertyFile() {
    const AppState& st = State();
    return WriteFileAtomic(PropertyFilePath(),
                           SerializePropertyData(st.PropertyList, st.RecordCount));
}

} // namespace mimosa::model
