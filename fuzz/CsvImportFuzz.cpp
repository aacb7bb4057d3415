// CSV取込 on any bytes: no crash; every row is either taken or refused with a
// line inside the file; what is taken fits its fields, applies within the
// limit, and goes out as CSV and back in unchanged.
#include "list/CsvFile.h"
#include "list/CsvImport.h"
#include "model/AppState.h"
#include "model/BukkenRecord.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mimosa;
    static const std::vector<model::BukkenRecord> none(model::MaxRecords);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const list::CsvImport got = list::ReadCsvImport(bytes, none, 0, model::SampleRecord());
    if (!got.fatal.empty())
        return 0;
    if (got.rows.size() + got.refused.size() != static_cast<std::size_t>(got.rowsRead))
        std::abort();
    int lines = 1;
    for (char c : bytes)
        lines += c == '\n' || c == '\r';
    for (const list::CsvProblem& p : got.refused)
        if (p.line < 2 || p.line > lines || p.reason.empty())
            std::abort();
    for (const list::CsvImportRow& row : got.rows)
        if (row.record.Code.size() != model::CodeLength || model::IsBlankCode(row.record.Code))
            std::abort();

    std::vector<model::BukkenRecord> slots(model::MaxRecords);
    std::int16_t count = 0;
    const list::CsvImportResult r = list::ApplyCsvImport(got, true, slots, count);
    if (count > model::MaxRecords ||
        r.added.size() + static_cast<std::size_t>(r.left) != static_cast<std::size_t>(got.newCount))
        std::abort();

    // Taken rows come back from their own CSV unchanged; through UTF-8 the
    // CP932 characters that have two codes (NEC and IBM rows) may come back
    // as the other one, so there the texts are compared.
    const std::vector<int>& fitting = r.added;
    for (auto encoding : {list::CsvEncoding::Cp932, list::CsvEncoding::Utf8}) {
        const std::string csv = list::CsvContent(slots, fitting, encoding);
        const list::CsvImport back = list::ReadCsvImport(csv, none, 0, model::SampleRecord());
        if (back.rows.size() != fitting.size())
            std::abort();
        for (std::size_t i = 0; i < fitting.size(); ++i) {
            const std::string want =
                model::SerializePropertyData({slots[static_cast<std::size_t>(fitting[i])]}, 1);
            const std::string got = model::SerializePropertyData({back.rows[i].record}, 1);
            if (encoding == list::CsvEncoding::Cp932
                    ? got != want
                    : model::cp932::toUtf8(got) != model::cp932::toUtf8(want))
                std::abort();
        }
    }
    return 0;
}
