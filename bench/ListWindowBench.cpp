// Opening the list window (reading BUKKEN.DAT and inserting every line at its
// sorted place) on 300, 1000 and 3000 properties, the list lines alone, an
// edit with the save it makes, batch printing of every marked card to one PDF
// document (the check before it included), and that check alone.
#include "card/Printer.h"
#include "list/BukkenList.h"
#include "list/BukkenListIds.h"
#include "list/ListLines.h"
#include "list/Preflight.h"
#include "model/AppState.h"
#include "model/Cp932.h"
#include "model/PropertyFile.h"
#include "support/MessageAnswerer.h"
#include "support/PdfPages.h"
#include "support/ScratchApp.h"

#include <QAbstractItemView>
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

// The same with addresses and remarks of their own, as a shop's cards have
// them: what a batch measures and shapes.
std::vector<model::BukkenRecord> cardsOfTheirOwn(int count) {
    std::vector<model::BukkenRecord> out = properties(count);
    for (int i = 0; i < count; ++i) {
        model::BukkenRecord& r = out[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i);
        r.Address = model::cp932::fromUtf8("横浜市旭区") + "\r\n" +
                    model::cp932::fromUtf8("上白根") + n + "-" + std::to_string(i % 97);
        r.Remarks = model::cp932::fromUtf8("日当たり良好、") + n + "\r\r\n" +
                    model::cp932::fromUtf8("駐車場は敷地内") + std::to_string(i % 7);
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

// 登録 of an edit at 3000 properties, as the user waits for it: the entry
// form's result goes into the slot, the line moves, and BUKKEN.DAT is saved
// (written, flushed and renamed) before the window takes input again.
void BM_EditSavedAtOnce(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const test::ScratchApp app;
    app.writeDataFile(properties(count));
    list::BukkenList window;
    const test::MessageAnswerer boxes;
    std::int32_t rent = 40000;
    window.setEntryForm([&](QWidget*) {
        model::State().PropertyList[std::size_t(model::State().CurrentIndex)].Rent = ++rent;
    });
    auto* list = window.findChild<QAbstractItemView*>(QString::fromLatin1(list::ids::List));
    list->setCurrentIndex(list->model()->index(count / 2, 0));
    for (auto _ : state)
        window.editSelected();
    if (!boxes.seen.isEmpty())
        state.SkipWithError("a save failed");
    state.SetComplexityN(count);
}
BENCHMARK(BM_EditSavedAtOnce)
    ->Arg(300)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity();

// Every marked card printed without a printer: one PDF document, a page a
// card, in the export folder.
void BM_PrintMarkedToPdf(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const test::ScratchApp app(test::ScratchApp::Shipped::Copied);
    app.writeDataFile(cardsOfTheirOwn(count));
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
        const QStringList written = QDir(out.path()).entryList({QStringLiteral("*.pdf")});
        const bool whole = written.size() == 1 && test::PdfPages(out.filePath(written[0])) == count;
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("not every card reached the document");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PrintMarkedToPdf)->Arg(30)->Arg(3000)->Unit(benchmark::kSecond)->Iterations(1);

// The check batch printing makes first: every marked card composed and
// measured on the printer it will go to, and the codes compared.
void BM_CheckMarkedForPrint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const test::ScratchApp app(test::ScratchApp::Shipped::Copied);
    auto& st = model::State();
    const auto records = cardsOfTheirOwn(count);
    std::vector<int> marked;
    for (int i = 0; i < count; ++i) {
        st.PropertyList[static_cast<std::size_t>(i)] = records[static_cast<std::size_t>(i)];
        marked.push_back(i);
    }
    card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    for (auto _ : state) {
        const auto rows = list::MarkedProblems(list::MarkedRunKind::Print, marked);
        if (!rows.empty())
            state.SkipWithError("the generated cards should be clean");
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CheckMarkedForPrint)->Arg(30)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
