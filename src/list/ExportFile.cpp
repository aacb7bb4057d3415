/*
 * Names and writes the dated export file, and supplies the date and path helpers used for other
 * exports. ExportFileName joins the export path and DateStamp and asks a replaceable test which
 * number is free. ExportMarked then has ExportContent gather the chosen records in memory and
 * hands the result to one atomic write. Paths stay in CP932 until FileSystemPath converts them for
 * the file system.
 */
#include "list/ExportFile.h"

#include "model/Cp932.h"
#include "model/ItemIO.h"
#include "model/PropertyFile.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace mimosa::list {

ExportDate Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DateStamp(ExportDate date) {
    char buf[16];
    // The remainders hold each field to its width, so 7 March 2025 gives "20250307".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year % 10000, date.month % 100,
                  date.day % 100);
    return buf;
}

std::string FileSystemPath(std::string_view cp932Path) {
    return model::cp932::toUtf8(cp932Path);
}

bool PathExists(std::string_view cp932Path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still counts as a taken name.
    auto st = std::filesystem::symlink_status(FileSystemPath(cp932Path), ec);
    return st.type() != std::filesystem::file_type::not_found &&
           st.type() != std::filesystem::file_type::none;
}

std::string FolderOf(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExportFileName(std::string_view exportPath, ExportDate date, const ExistsTest& exists) {
    const std::string base = std::string(exportPath) + DateStamp(date) + ".d";
    for (int k = 0; k <= 99; ++k) {
        // Two digits with a closing zero: k = 7 gives "07", so the first candidate of a day ends
        // in ".d00".
        char digits[3] = {static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10), 0};
        std::string candidate = base + digits;
        if (!exists(candidate))
            return candidate;
    }
    return base;
}

std::string ExportContent(const std::vector<model::BukkenRecord>& list,
                          const std::vector<int>& slots, const RecordProgress& progress) {
    std::string out;
    out.reserve(slots.size() * 320);
    model::ItemWriter writer(out);
    int number = 0;
    for (int slot : slots) {
        // A slot outside the list is skipped before number goes up, so the running numbers stay
        // without gaps.
        if (slot < 0 || static_cast<std::size_t>(slot) >= list.size())
            continue;
        const model::BukkenRecord& r = list[static_cast<std::size_t>(slot)];
        ++number;
        if (progress)
            progress(number, r);
        model::WriteRecord(writer, r);
    }
    return out;
}

model::WriteResult ExportMarked(const std::string& fileName,
                                const std::vector<model::BukkenRecord>& list,
                                const std::vector<int>& slots, const RecordProgress& progress) {
    return model::WriteFileAtomic(FileSystemPath(fileName), ExportContent(list, slots, progress));
}

} // namespace mimosa::list
