// The export file and the web pages for 3000 marked properties, each beside
// a baseline that only writes the same bytes.
#include "list/ExportFile.h"
#include "list/HtmlPage.h"
#include "model/AtomicFile.h"
#include "model/Cp932.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace mimosa;
namespace fs = std::filesystem;

namespace {

// The one size for the list, the slot order and the items-per-second figures, so these change
// together.
constexpr int Count = 3000;

std::string sj(const std::string& utf8) {
    return model::cp932::fromUtf8(utf8);
}

// A shop's list: varied names, stations, multi-line addresses and remarks.
std::vector<model::BukkenRecord> properties() {
    const char* names[] = {"サンプルマンション",   "コーポ白根",     "ハイツ鶴ヶ峰",
                           "グランドパレス二俣川", "メゾン希望ヶ丘", "ベルフラワー上星川",
                           "シャトー和田町",       "ヴィラ西谷"};
    const char* stations[] = {"鶴ヶ峰", "二俣川", "希望ヶ丘", "西谷", "上星川", "和田町"};
    const char* towns[] = {"旭区白根", "旭区鶴ヶ峰", "保土ケ谷区上星川", "瀬谷区三ツ境"};
    const char* layouts[] = {"1K", "1DK", "2LDK", "3ldk", "２ＤＫ"};
    // A fixed seed gives the same list on each run, and the plain remainder keeps it the same
    // across standard libraries, which the standard's distributions do not promise. Adding or
    // moving a draw below shifts all the values drawn after it.
    std::mt19937 rng(1998);
    // Takes the array by reference, because std::size needs the array itself and not a pointer to
    // it.
    auto pick = [&](auto& arr) { return arr[rng() % std::size(arr)]; };
    std::vector<model::BukkenRecord> list;
    list.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        model::BukkenRecord r = model::SampleRecord();
        // A letter, five digits and the terminator take 7 of the 8 bytes. Record 27 becomes
        // "B00027": the letter repeats after 26 records, the number does not.
        char code[8];
        std::snprintf(code, sizeof code, "%c%05d", 'A' + i % 26, i);
        r.Code = code;
        r.Kind = static_cast<std::int16_t>(i % 3);
        r.RoomNo = std::to_string(101 + i % 40);
        r.BuildingName = sj(pick(names));
        r.Layout = pick(layouts);
        // Gives 30000 to 229000 in steps of 1000. The cast comes before the multiplication, so the
        // arithmetic is signed like the field.
        r.Rent = 30000 + static_cast<std::int32_t>(rng() % 200) * 1000;
        r.DepositMonths = static_cast<float>(rng() % 5) * 0.5f;
        r.KeyMoneyMonths = static_cast<float>(rng() % 3);
        r.FeeKind = static_cast<std::int16_t>(i % 3);
        r.FeeAmount = static_cast<std::int32_t>(rng() % 10) * 500;
        r.ParkingKind = static_cast<std::int16_t>(i % 3);
        r.ParkingFee = 5000 + static_cast<std::int32_t>(rng() % 10) * 1000;
        r.Station = sj(pick(stations));
        r.WalkMinutes = static_cast<std::int16_t>(rng() % 20);
        // Odd records lose the bus stop; even ones keep the sample record's.
        if (i % 2)
            r.BusStop.clear();
        // The line breaks are added outside the conversion, being the same bytes in CP932. Record
        // 10 gets "2－11" as its second line: 10 % 9 + 1 and 10 % 99 + 1.
        r.Address = sj(std::string("横浜市") + pick(towns)) + "\r\n" +
                    sj(std::to_string(i % 9 + 1) + "－" + std::to_string(i % 99 + 1));
        r.Facilities = sj("エアコン、バス・トイレ別") + "\r\n" + sj("室内洗濯機置場") + "\r\r\n" +
                       sj("フローリング") + "\r\n";
        r.Remarks = sj("日当たり良好") + "\r\r\n" + sj("ペット相談") + "\r\n";
        list.push_back(std::move(r));
    }
    return list;
}

// Generated once, on the first call, and constant from then on, so all benchmarks here work on the
// same records.
const std::vector<model::BukkenRecord>& data() {
    static const auto list = properties();
    return list;
}

// Marks all records in list order: slot i simply holds i.
std::vector<int> allSlots() {
    std::vector<int> slots(Count);
    for (int i = 0; i < Count; ++i)
        slots[static_cast<std::size_t>(i)] = i;
    return slots;
}

const list::PageSettings& pageSettings() {
    // Static because a reference is returned, and so that the conversion runs once; the page
    // benchmarks call this inside their timed loops.
    static const list::PageSettings s{sj("ＬＵＰＩＮＯ不動産"), "info@lupino.example.jp"};
    return s;
}

// A fresh folder per benchmark, removed at exit.
std::string folder(const char* name) {
    // The process number keeps two runs at the same time out of each other's folders.
    fs::path p = fs::temp_directory_path() / ("mimosa-bench-" + std::to_string(::getpid())) / name;
    fs::create_directories(p);
    // Being static, it is created once however often folder() is called, and its destructor
    // removes the common parent folder at exit. The error code form is used so that a failed
    // removal does not throw from a destructor.
    static struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(
                fs::temp_directory_path() / ("mimosa-bench-" + std::to_string(::getpid())), ec);
        }
    } cleanup;
    // Callers append the file name directly, so the slash at the end is required.
    return p.string() + "/";
}

bool plainWrite(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may reach the disk only then and fail there.
    return std::fclose(f) == 0 && ok;
}

// Times building and writing together. From the second pass on the pages already exist in the
// folder, so the usual case measured is replacing them.
void HtmlPages(benchmark::State& state) {
    const auto& list = data();
    const std::string dir = folder("html");
    for (auto _ : state)
        for (const auto& r : list)
            if (list::WritePropertyPage(r, dir, pageSettings()).outcome !=
                list::PageResult::Outcome::Written)
                state.SkipWithError("page not written");
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(HtmlPages)->Unit(benchmark::kMillisecond);

// The same pages, already built, written plainly.
void HtmlPagesBaselinePlainWrite(benchmark::State& state) {
    const auto& list = data();
    const std::string dir = folder("html-base");
    // Paths and pages are formed before the loop, so only the writing is timed. All of them are
    // held in memory at once.
    std::vector<std::pair<std::string, std::string>> pages;
    for (const auto& r : list)
        pages.emplace_back(dir + list::PageFileName(r), list::PropertyPage(r, pageSettings()));
    for (auto _ : state)
        for (const auto& [path, bytes] : pages)
            if (!plainWrite(path, bytes))
                state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(HtmlPagesBaselinePlainWrite)->Unit(benchmark::kMillisecond);

// The same pages, already built, through the replace-by-rename writer.
void HtmlPagesBaselineAtomicWrite(benchmark::State& state) {
    // Set against the plain write, this shows what the replacing writer adds; set against
    // HtmlPages, it shows what building the pages adds.
    const auto& list = data();
    const std::string dir = folder("html-atomic");
    std::vector<std::pair<std::string, std::string>> pages;
    for (const auto& r : list)
        pages.emplace_back(dir + list::PageFileName(r), list::PropertyPage(r, pageSettings()));
    for (auto _ : state)
        for (const auto& [path, bytes] : pages)
            if (!model::WriteFileAtomic(path, bytes))
                state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(HtmlPagesBaselineAtomicWrite)->Unit(benchmark::kMillisecond);

// Building the page bytes alone.
void HtmlPagesBuildOnly(benchmark::State& state) {
    const auto& list = data();
    for (auto _ : state)
        for (const auto& r : list)
            benchmark::DoNotOptimize(list::PropertyPage(r, pageSettings()));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(HtmlPagesBuildOnly)->Unit(benchmark::kMillisecond);

void ExportFile(benchmark::State& state) {
    const auto& list = data();
    const auto slots = allSlots();
    const std::string name = folder("export") + "20261231.d00";
    // Storing the number gives the progress callback something to do, and the value is used after
    // the loop so that the store is not optimized away.
    int progress = 0;
    for (auto _ : state)
        if (!list::ExportMarked(name, list, slots, [&](int n, const auto&) { progress = n; }))
            state.SkipWithError("export failed");
    benchmark::DoNotOptimize(progress);
    // The content is formed once more here, after timing has ended, only to learn its size.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(list::ExportContent(list, slots).size()));
}
BENCHMARK(ExportFile)->Unit(benchmark::kMillisecond);

void ExportFileBaselinePlainWrite(benchmark::State& state) {
    // Formed ahead of the loop, so the difference from ExportFile includes the cost of forming the
    // content.
    const std::string bytes = list::ExportContent(data(), allSlots());
    const std::string name = folder("export-base") + "20261231.d00";
    for (auto _ : state)
        if (!plainWrite(name, bytes))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ExportFileBaselinePlainWrite)->Unit(benchmark::kMillisecond);

void ExportFileBaselineAtomicWrite(benchmark::State& state) {
    // Same bytes as the plain baseline but in a folder of its own, so neither benchmark writes
    // over the other's file.
    const std::string bytes = list::ExportContent(data(), allSlots());
    const std::string name = folder("export-atomic") + "20261231.d00";
    for (auto _ : state)
        if (!model::WriteFileAtomic(name, bytes))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ExportFileBaselineAtomicWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
