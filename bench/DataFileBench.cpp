// Load and save of a 3000-property data file, each beside the bare I/O of the
// same bytes in the same run.
#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

using namespace mimosa::model;

std::string Sj(const std::string& utf8) {
    return cp932::fromUtf8(utf8);
}

// Property texts as a shop types them: names, stations, multi-line
// addresses, facilities and remarks with CR LF and CR CR LF.
void Generate(std::vector<BukkenRecord>& slots) {
    // Fills the slots in place and does not resize them, so the caller must pass at least
    // MaxRecords elements. The values depend on the index alone, which makes the file the same on
    // each run.
    const std::array<const char*, 6> names = {"サンプルマンション", "コーポ桜ヶ丘",
                                              "パークハイツ二俣川", "グランドメゾン鶴ヶ峰",
                                              "山田様邸",           "ハイツ若葉台"};
    const std::array<const char*, 5> lines = {"相鉄", "ＪＲ横浜", "東急田園都市", "横浜市営地下鉄",
                                              "京急本"};
    // As long as the table of rail lines, so a given line is always paired with the same station.
    // With tables of 6, 5, 5, 4 and 3 entries, the combination of texts repeats after 60 records.
    const std::array<const char*, 5> stations = {"鶴ヶ峰", "二俣川", "十日市場", "あざみ野",
                                                 "上大岡"};
    const std::array<const char*, 4> facilities = {
        "鉄筋コンクリート\r\n４階建\r\r\n６畳、4.5帖、台所\r\n",
        "オートロック, 宅配ボックス\r\r\nバス・トイレ別\r\nエアコン２台\r\n",
        "木造２階建\r\n庭付き、駐車２台可\r\r\nペット可（小型犬）",
        "システムキッチン\r\n追い焚き機能付き風呂\r\nＢＳ・ＣＳアンテナ\r\n"};
    const std::array<const char*, 3> remarks = {"日当たり良好\r\r\n駐車場は敷地内\r\n",
                                                "南向き、角部屋\r\r\n即入居可\r\n",
                                                "学校・スーパー徒歩５分\r\r\n礼金交渉可\r\n"};
    for (int i = 0; i < MaxRecords; ++i) {
        BukkenRecord& r = slots[i];
        r.Kind = static_cast<std::int16_t>(i % 3);
        r.Code = FitCode("B" + std::to_string(10000 + i));
        r.RoomNo = std::to_string(101 + i % 12);
        r.BuildingName = Sj(names[i % names.size()]);
        r.Layout = i % 2 ? "2LDK" : "1K";
        r.Rent = 45000 + (i * 1000) % 90000;
        // Steps through 0, 0.5, 1 and 1.5 months, all of which a float holds exactly.
        r.DepositMonths = static_cast<float>(i % 4) * 0.5f;
        r.KeyMoneyMonths = static_cast<float>(i % 3);
        r.FeeKind = static_cast<std::int16_t>(i % 3);
        r.FeeAmount = 2000 + i % 5 * 500;
        r.ParkingKind = static_cast<std::int16_t>((i + 1) % 3);
        r.ParkingFee = 8000 + i % 4 * 1000;
        r.RailLine = Sj(lines[i % lines.size()]);
        r.Station = Sj(stations[i % stations.size()]);
        r.WalkMinutes = static_cast<std::int16_t>(3 + i % 20);
        r.BusStop = Sj(i % 2 ? "白根高校前" : "");
        r.BusMinutes = static_cast<std::int16_t>(i % 2 ? 10 : 0);
        // The second address line names the next building in the table, wrapping at the end:
        // record 5 has name 5 and an address with name 0. The digits are ASCII and need no
        // conversion.
        r.Address = Sj("横浜市旭区上白根町") + std::to_string(i % 999) + Sj("番地\r\n") +
                    Sj(names[(i + 1) % names.size()]);
        r.Facilities = Sj(facilities[i % facilities.size()]);
        r.Remarks = Sj(remarks[i % remarks.size()]);
    }
}

// Prepares the global state as well as the folder, since loading, saving and PropertyFilePath take
// no folder or list from the caller. Every benchmark here calls Data() first for that reason, even
// where it seems to want only the byte count.
struct Folder {
    Folder() {
        dir = std::filesystem::temp_directory_path() / "mimosa-data-bench";
        std::filesystem::create_directories(dir);
        // Has to come first: the application path, the records and the count set below would not
        // be sure to outlast a reset.
        ResetState();
        State().AppPath = dir.string() + "/";
        Generate(State().PropertyList);
        // Generate writes only the slots, so the count has to be set by hand.
        State().RecordCount = MaxRecords;
        bytes = SerializePropertyData(State().PropertyList, MaxRecords);
        WriteFileAtomic(PropertyFilePath(), bytes);
    }
    std::filesystem::path dir;
    // The serialized list, kept as the common measure: its size gives the throughput figures, and
    // the write baseline puts out exactly these bytes.
    std::string bytes;
};

Folder& Data() {
    static Folder f;
    return f;
}

void BM_LoadPropertyFile(benchmark::State& state) {
    Folder& f = Data();
    int lines = 0;
    for (auto _ : state) {
        // The callback is there so that its cost is part of the load; the cold benchmark passes
        // nullptr instead.
        LoadPropertyFile([&](int) { ++lines; });
        benchmark::DoNotOptimize(State().RecordCount);
    }
    // Checked once after the loop, on what the last load left in the state, so the test itself is
    // not timed.
    if (State().RecordCount != MaxRecords)
        state.SkipWithError("not every record loaded");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_LoadPropertyFile)->Unit(benchmark::kMicrosecond);

// Baseline: open, read the same bytes into a buffer of their size, close.
void BM_ReadBytesBaseline(benchmark::State& state) {
    Folder& f = Data();
    const std::string path = PropertyFilePath();
    for (auto _ : state) {
        // Made anew in each pass, so the allocation and the zero fill done by resize are part of
        // the baseline.
        std::string buf;
        int fd = ::open(path.c_str(), O_RDONLY);
        struct stat st {};
        fstat(fd, &st);
        buf.resize(static_cast<std::size_t>(st.st_size));
        ssize_t n = ::read(fd, buf.data(), buf.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ReadBytesBaseline)->Unit(benchmark::kMicrosecond);

void BM_SavePropertyFile(benchmark::State& state) {
    Folder& f = Data();
    for (auto _ : state) {
        // Saves whatever the global state holds. Load benchmarks that ran before this one have put
        // the same list back there, so the bytes stay comparable.
        WriteResult r = SavePropertyFile();
        if (!r)
            state.SkipWithError(r.error.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
// Real time, because a save that waits for the disk uses little CPU time, and CPU time is what the
// library would otherwise go by.
BENCHMARK(BM_SavePropertyFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: write the same bytes over the file with the same durability
// (flushed to disk), without the temporary file and the rename.
void BM_WriteBytesBaseline(benchmark::State& state) {
    Folder& f = Data();
    // A file of its own, so that the property file the load benchmarks read is left alone.
    const std::string path = f.dir.string() + "/baseline.dat";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t n = ::write(fd, f.bytes.data(), f.bytes.size());
        ::fsync(fd);
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_WriteBytesBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same two reads with the file dropped from the page cache first, so
// that the bytes come from the disk.
void DropFromCache(const std::string& path) {
    // The order matters: the kernel drops only clean pages, so fdatasync writes out anything still
    // pending before the advice is given. A length of 0 means up to the end of the file.
    int fd = ::open(path.c_str(), O_RDONLY);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void BM_LoadPropertyFileCold(benchmark::State& state) {
    Folder& f = Data();
    for (auto _ : state) {
        // Emptying the cache has to be repeated before each load, since the load itself brings the
        // file back into it; the pause keeps that work out of the figure.
        state.PauseTiming();
        DropFromCache(PropertyFilePath());
        state.ResumeTiming();
        LoadPropertyFile(nullptr);
        benchmark::DoNotOptimize(State().RecordCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_LoadPropertyFileCold)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadBytesBaselineCold(benchmark::State& state) {
    Folder& f = Data();
    const std::string path = PropertyFilePath();
    for (auto _ : state) {
        state.PauseTiming();
        DropFromCache(path);
        state.ResumeTiming();
        // Declared after timing resumes, so the buffer's allocation counts here as it does in the
        // warm baseline.
        std::string buf;
        int fd = ::open(path.c_str(), O_RDONLY);
        struct stat st {};
        fstat(fd, &st);
        buf.resize(static_cast<std::size_t>(st.st_size));
        ssize_t n = ::read(fd, buf.data(), buf.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ReadBytesBaselineCold)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The parts without the disk: parsing and forming the bytes in memory.
void BM_ParseInMemory(benchmark::State& state) {
    Folder& f = Data();
    // Separate slots, so parsing does not touch the global list that the save and serialize
    // benchmarks use. They are reused, and from the second pass on the parser writes over filled
    // records.
    std::vector<BukkenRecord> slots(MaxRecords);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParsePropertyData(f.bytes, slots, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ParseInMemory)->Unit(benchmark::kMicrosecond);

void BM_SerializeInMemory(benchmark::State& state) {
    // Needed for more than the size: the first call to Data() is what fills the global list
    // serialized below.
    Folder& f = Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(SerializePropertyData(State().PropertyList, MaxRecords));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_SerializeInMemory)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
