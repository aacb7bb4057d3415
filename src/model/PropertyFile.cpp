#include "model/PropertyFile.h"

#include "model/AppState.h"
#include "model/Backups.h"
#include "model/StoredFiles.h"

#include <cerrno>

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
    return BackupPath(PropertyFilePath());
}

namespace {

// Where the whole old file is, or why it could not be kept.
std::string keptText(const WriteResult& kept, const char* verb) {
    if (kept)
        return std::string("元のファイルは次の名前で") + verb + NewLine + PropertyBackupFilePath();
    return std::string("元のファイルを残せませんでした（") + ReasonText(kept.errorNumber) + "）。" +
           NewLine + "残せるまで、物件データは保存しません。";
}

} // namespace

std::string LoadPropertyFile(const std::function<void(int slot)>& addListLine) {
    AppState& st = State();
    st.PropertyList.resize(MaxRecords);
    st.RecordCount = 0;
    const std::string path = PropertyFilePath();
    const ReadResult read = ReadRegularFile(path);
    if (!read.bytes) {
        if (read.missing())
            return {};
        const std::string head = std::string("物件データを読めませんでした") + NewLine + path +
                                 NewLine + "理由: " + ReasonText(read.errorNumber) + NewLine;
        // A folder, device or FIFO is neither read nor moved; saves refuse it.
        if (read.errorNumber == NotARegularFile || read.errorNumber == EISDIR)
            return head + "物件一覧は空で始めます。";
        // A file that is there but cannot be read would be replaced by the
        // next save: it is moved aside whole first.
        return head + "物件一覧は空で始めます。" + NewLine +
               keptText(KeepOldVersion(StoredFile::PropertyList, nullptr), "移しました:");
    }
    const PropertyLoad load = ParsePropertyRecords(*read.bytes, st.PropertyList, addListLine);
    st.RecordCount = static_cast<std::int16_t>(load.count);
    if (load.complete)
        return {};
    // The next save writes only what was loaded; the file as it was stays
    // whole beside it.
    const WriteResult kept = KeepOldVersion(StoredFile::PropertyList, &*read.bytes);
    const std::string count = std::to_string(load.count);
    std::string text;
    if (load.count >= MaxRecords)
        text = std::string("物件データには ") + std::to_string(MaxRecords) +
               " 件を超える物件があります。" + NewLine + "先頭から " + count +
               " 件を読み込み、残りは読み込んでいません。";
    else
        text = std::string("物件データの途中に読めない物件がありました。") + NewLine + "先頭から " +
               count + " 件を読み込み、そこから後は読み込んでいません。";
    return text + NewLine + keptText(kept, "残しました:");
}

WriteResult SavePropertyFile() {
    const AppState& st = State();
    return WriteFileAtomic(PropertyFilePath(),
                           SerializePropertyData(st.PropertyList, st.RecordCount));
}

} // namespace mimosa::model
