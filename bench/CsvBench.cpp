// CSV取込 of 3000 properties (parse, then every row through the entry form's
// rules) beside the bare read of the same bytes and libcsv's parse alone;
// CSV書出 of the same list; 検索 over every line.
#include "list/CsvFile.h"
#include "list/CsvImport.h"
#include "list/ListLines.h"
#include "list/ListSearch.h"
#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "model/Cp932.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace mimosa;

// The literals in this source are UTF-8, while the records hold their text as CP932 bytes.
std::string Sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// Properties as a shop types them, within what the entry form lets in.
std::vector<model::BukkenRecord> Generate() {
    // The second name has a comma in it, which a CSV cell can hold only in quotes; the last one
    // mixes half-width kana with kanji.
    const std::array<const char*, 5> names = {"サンプルマンション", "コーポ桜ヶ丘, 南棟",
                                              "パークハイツ二俣川", "山田様邸", "ﾊｲﾂ若葉台"};
    // Line breaks inside a cell, both CR LF and CR CR LF, make one CSV row span several lines of
    // the file. The last text ends without a break.
    const std::array<const char*, 3> facilities = {
        "鉄筋コンクリート\r\n４階建\r\r\n６畳、4.5帖、台所\r\n",
        "オートロック\r\n宅配ボックス\r\r\nバス・トイレ別\r\n", "木造２階建\r\n庭付き"};
    // The circled digit in the last remark is one of CP932's additions to plain Shift_JIS, so both
    // encodings have to carry it.
    const std::array<const char*, 3> remarks = {"日当たり良好\r\r\n駐車場は敷地内\r\n",
                                                "南向き、角部屋\r\r\n即入居可\r\n", "①礼金交渉可"};
    std::vector<model::BukkenRecord> list(model::MaxRecords);
    for (int i = 0; i < model::MaxRecords; ++i) {
        model::BukkenRecord& r = list[static_cast<std::size_t>(i)];
        r.Kind = static_cast<std::int16_t>(i % 3);
        r.Code = model::FitCode("B" + std::to_string(10000 + i));
        r.RoomNo = std::to_string(101 + i % 12);
        r.BuildingName = Sj(names[i % names.size()]);
        r.Layout = i % 2 ? "2LDK" : "1K";
        // The rent runs from 45000 to 134000 and starts over every 90 records: record 89 gets
        // 134000, record 90 gets 45000 again.
        r.Rent = 45000 + (i * 1000) % 90000;
        r.DepositMonths = static_cast<float>(i % 3);
        r.KeyMoneyMonths = static_cast<float>(i % 2);
        r.FeeKind = static_cast<std::int16_t>(i % 3);
        // The remainder is taken before the multiplication, so record 7 gets 2000 + 2 * 500 =
        // 3000.
        r.FeeAmount = 2000 + i % 5 * 500;
        r.ParkingKind = static_cast<std::int16_t>((i + 1) % 3);
        r.ParkingFee = 8000 + i % 4 * 1000;
        r.RailLine = Sj("相鉄");
        r.Station = Sj("鶴ヶ峰");
        r.WalkMinutes = static_cast<std::int16_t>(3 + i % 20);
        // Bus stop and minutes go by the same parity: odd records have both, even ones an empty
        // stop and 0 minutes.
        r.BusStop = Sj(i % 2 ? "白根高校前" : "");
        r.BusMinutes = static_cast<std::int16_t>(i % 2 ? 10 : 0);
        r.Address = Sj("横浜市旭区\r\n上白根町") + std::to_string(i % 999);
        r.Facilities = Sj(facilities[i % facilities.size()]);
        r.Remarks = Sj(remarks[i % remarks.size()]);
    }
    return list;
}

// Holds everything the benchmarks read, built in order of need: the records, then their CSV text
// in both encodings, then the file written from the first text, then the list lines. A change to
// Generate therefore reaches all of them.
struct Data {
    Data() {
        list = Generate();
        std::vector<int> all(model::MaxRecords);
        for (int i = 0; i < model::MaxRecords; ++i)
            all[static_cast<std::size_t>(i)] = i;
        // The encoding's numeric value is the index into csv, and the benchmark arguments 0 and 1
        // are used the same way, so the two enum values must stay 0 and 1.
        for (auto enc : {list::CsvEncoding::Cp932, list::CsvEncoding::Utf8})
            csv[static_cast<int>(enc)] = list::CsvContent(list, all, enc);
        path = (std::filesystem::temp_directory_path() / "mimosa-csv-bench.csv").string();
        model::WriteFileAtomic(path, csv[0]);
        for (int i = 0; i < model::MaxRecords; ++i)
            lines.addRecord(list[static_cast<std::size_t>(i)], i);
    }
    std::vector<model::BukkenRecord> list;
    std::array<std::string, 2> csv;
    std::string path;
    list::ListLines lines;
};

// Built on the first call, which each benchmark makes ahead of its timed loop, so the preparation
// is not measured.
Data& data() {
    static Data d;
    return d;
}

// Baseline: the file's bytes read whole.
void BM_CsvReadBytes(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        auto bytes = model::ReadWholeFile(d.path);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.csv[0].size()));
}
BENCHMARK(BM_CsvReadBytes)->Unit(benchmark::kMicrosecond);

// libcsv's rows alone, no checks.
void BM_CsvParseOnly(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        list::CsvTable t = list::ParseCsv(d.csv[0]);
        // The text has one row more than there are properties, 3001 for 3000, while the import
        // below counts 3000 from the same bytes. The check stops a short parse from passing as a
        // fast one.
        if (t.rows.size() != model::MaxRecords + 1)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(t.rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.csv[0].size()));
}
BENCHMARK(BM_CsvParseOnly)->Unit(benchmark::kMicrosecond);

// Read, parse and check every row, as CSV取込 does before its dialog; arg 0
// a Shift_JIS file, 1 UTF-8 (each cell converted).
void BM_CsvImport(benchmark::State& state) {
    Data& d = data();
    const std::string& bytes = d.csv[static_cast<std::size_t>(state.range(0))];
    // Blank slots and a count of 0 go in, so the rows are not measured against a list that is
    // already filled. Both arguments are made once, outside the timing.
    const std::vector<model::BukkenRecord> empty(model::MaxRecords);
    const model::BukkenRecord defaults = model::SampleRecord();
    for (auto _ : state) {
        list::CsvImport got = list::ReadCsvImport(bytes, empty, 0, defaults);
        // A wrong row count fails the benchmark with the first refusal's reason when there is one;
        // front() is reached only if the refused list has an entry.
        if (got.rows.size() != model::MaxRecords)
            state.SkipWithError(got.refused.empty() ? "rows missing"
                                                    : got.refused.front().reason.c_str());
        benchmark::DoNotOptimize(got.rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CsvImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
    Data& d = data();
    // The order is fetched before the loop, so only forming the text is timed.
    const std::vector<int> order = d.lines.allSlots();
    const auto enc = static_cast<list::CsvEncoding>(state.range(0));
    for (auto _ : state) {
        std::string out = list::CsvContent(d.list, order, enc);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CsvExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 検索 that finds nothing: every line's six fields folded once.
void BM_SearchAllLines(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        // No generated text contains this phrase, so the search cannot end early on a match.
        int at = list::FindLine(d.lines, d.list, 0, QStringLiteral("該当なし"));
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_SearchAllLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
