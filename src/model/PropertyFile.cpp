#include "model/PropertyFile.h"

#include "model/AppState.h"

namespace mimosa::model {

void WriteRecord(ItemWriter& w, const BukkenRecord& r) {
    w.number(r.Reserved);
    w.number(r.Kind);
    w.code(r.Code);
    w.text(r.RoomNo);
    w.text(r.BuildingName);
    w.text(r.Layout);
    w.number(r.Rent);
    w.number(r.DepositMonths);
    w.number(r.KeyMoneyMonths);
    w.number(r.FeeKind);
    w.number(r.FeeAmount);
    w.number(r.ParkingKind);
    w.number(r.ParkingFee);
    w.text(r.RailLine);
    w.text(r.Station);
    w.number(r.WalkMinutes);
    w.text(r.BusStop);
    w.number(r.BusMinutes);
    w.text(r.Address);
    w.text(r.Facilities);
    w.text(r.Remarks);
    w.endOfRecord();
}

bool ReadRecord(ItemReader& r, BukkenRecord& out) {
    return r.readInt16(out.Reserved) && r.readInt16(out.Kind) && r.readCode(out.Code) &&
           r.readText(out.RoomNo) && r.readText(out.BuildingName) && r.readText(out.Layout) &&
           r.readInt32(out.Rent) && r.readFloat(out.DepositMonths) &&
           r.readFloat(out.KeyMoneyMonths) && r.readInt16(out.FeeKind) &&
           r.readInt32(out.FeeAmount) && r.readInt16(out.ParkingKind) &&
           r.readInt32(out.ParkingFee) && r.readText(out.RailLine) && r.readText(out.Station) &&
           r.readInt16(out.WalkMinutes) && r.readText(out.BusStop) && r.readInt16(out.BusMinutes) &&
           r.readText(out.Address) && r.readText(out.Facilities) && r.readText(out.Remarks) &&
           r.readEndOfRecord();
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
