// Opening the list window (reading BUKKEN.DAT and inserting every line at its
// sorted place) on 300, 1000 and 3000 properties, the list lines alone, and
// batch printing of every marked card to PDF files.
#include "card/Printer.h"
#include "list/BukkenList.h"
#include "list/BukkenListIds.h"
#include "list/ListLines.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"
#include "support/MessageAnswerer.h"
#include "support/ScratchApp.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace mimosa;

namespace {

const char* const Names[] = {"サンプルマンション", "コーポ緑",    "ハイツ青葉",
                             "メゾン・ド・桜ケ丘", "荘",          "グランドパレス横浜",
                             "LUPINO HOUSE",       "鶴ヶ峰ハイツ"};

// count properties with codes in random order, as a shop's file grows.
std::vector<model::BukkenRecord> properties(int count) {
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<model::BukkenRecord> out;
    for (int n : order) {
        model::BukkenRecord r = model::SampleRecord();
        char code[8];
        std::snprintf(code, sizeof code, "%c%05d", 'A' + n % 26, n);
        r.Code = model::FitCode(code);
        r.BuildingName = model::cp932::fromUtf8(Names[n % 8]);
        r.RoomNo = std::to_string(100 + n % 900);
        out.push_back(r);
    }
    return out;
}

void BM_OpenListWindow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const test::ScratchApp app;
    app.writeDataFile(properties(count));
    for (auto _ : state) {
        list::BukkenList window;
        benchmark::DoNotOptimize(window.markedCount());
        state.PauseTiming();
        if (model::State().RecordCount != count)
            state.SkipWithError("not every property loaded");
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_OpenListWindow)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_SortedInserts(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto records = properties(count);
    for (auto _ : state) {
        list::ListLines lines;
        for (int i = 0; i < count; ++i)
            lines.addRecord(records[static_cast<std::size_t>(i)], i);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_SortedInserts)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// Every marked card printed to a PDF file of its own in the export folder.
void BM_PrintMarkedToPdf(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const test::ScratchApp app(test::ScratchApp::Shipped::Copied);
    app.writeDataFile(properties(count));
    list::BukkenList window;
    window.findChild<QPushButton*>(list::ids::MarkAll)->click();
    const test::MessageAnswerer boxes(ui::Answer::Yes);
    card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir out;
        model::State().settings.ExportPath = model::WithTrailingSlash(out.path().toStdString());
        state.ResumeTiming();
        list::PrintMarked(window);
        state.PauseTiming();
        const auto written = QDir(out.path()).entryList({QStringLiteral("*.pdf")}).size();
        if (written != count)
            state.SkipWithError("not every card reached its file");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PrintMarkedToPdf)->Arg(30)->Arg(3000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
