// Composing and printing cards without a printer, as a batch run does: one
// PDF document with a page per card (PrintCards), against one PDF file per
// card through the same writer (PrintCardsFilePerCard, what a single print
// does). Time per card, cards per second, the document's size per card and
// the process's memory (peak and current RSS). QtPdfJob gives the part of a
// job's time that Qt's PDF writer spends whatever we do; PrintCardsCups runs
// through a real queue when MIMOSA_BENCH_QUEUE names one.
#include "card/CardComposition.h"
#include "card/ComposeCard.h"
#include "card/PrintRun.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "support/MessageAnswerer.h"
#include "support/RecordingPrinter.h"
#include "support/ScratchApp.h"
#include "ui/FontService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace mimosa;

namespace {

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

double currentRssMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// 3000 generated properties, varied like a real list.
const std::vector<model::BukkenRecord>& properties() {
    static const std::vector<model::BukkenRecord> list = [] {
        std::vector<model::BukkenRecord> out;
        const model::BukkenRecord base = model::SampleRecord();
        for (int i = 0; i < 3000; ++i) {
            model::BukkenRecord r = base;
            char code[8];
            std::snprintf(code, sizeof code, "B%05d", i);
            r.Code = code;
            r.Kind = static_cast<std::int16_t>(i % 3);
            r.RoomNo = i % 7 == 0 ? std::string() : std::to_string(100 + i % 500);
            r.BuildingName += model::cp932::fromUtf8(std::string(i % 4, 'A').c_str());
            r.Rent = 30000 + (i * 137) % 200000;
            r.FeeKind = static_cast<std::int16_t>(i % 3);
            r.ParkingKind = static_cast<std::int16_t>((i / 3) % 3);
            out.push_back(std::move(r));
        }
        return out;
    }();
    return list;
}

void PrintCards(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    const double rssBefore = currentRssMb();
    double seconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // MIMOSA_BENCH_KEEP names a folder that keeps the PDFs, to look at.
        QTemporaryDir scratch;
        const QString keep = qEnvironmentVariable("MIMOSA_BENCH_KEEP");
        const QString folder = keep.isEmpty() ? scratch.path() : keep;
        model::State().settings.ExportPath = folder.toStdString() + "/";
        card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        {
            card::PrintRun run;
            for (int i = 0; i < cards; ++i)
                card::ComposeCard(card::CardMode::Print, properties()[static_cast<std::size_t>(i)]);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const QFileInfo& pdf : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}))
            bytes += pdf.size();
    }
    state.SetItemsProcessed(state.iterations() * cards);
    const double printed = static_cast<double>(state.iterations() * cards);
    state.counters["ms_per_card"] = seconds * 1000 / printed;
    state.counters["kB_per_card"] = static_cast<double>(bytes) / 1024 / printed;
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["rss_growth_MB"] = currentRssMb() - rssBefore;
}

BENCHMARK(PrintCards)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(PrintCards)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same cards, each printed on its own as from the entry form: one PDF
// file per card through the same writer, each with its own copy of the
// background and the fonts, and its own flush to disk.
void PrintCardsFilePerCard(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTemporaryDir scratch;
        model::State().settings.ExportPath = scratch.path().toStdString() + "/";
        card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        for (int i = 0; i < cards; ++i)
            card::ComposeCard(card::CardMode::Print, properties()[static_cast<std::size_t>(i)]);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * cards);
    state.counters["ms_per_card"] =
        seconds * 1000 / static_cast<double>(state.iterations() * cards);
}

BENCHMARK(PrintCardsFilePerCard)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same through a real spooler, when MIMOSA_BENCH_QUEUE names a CUPS
// queue (tools/start-cups.sh makes "PDF"): the time until each job is handed
// over and checked, not the spooler's own work after it.
void PrintCardsCups(benchmark::State& state) {
    const QString queue = qEnvironmentVariable("MIMOSA_BENCH_QUEUE");
    const int cards = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        card::CurrentPrinter().setOutputFormat(QPrinter::NativeFormat);
        card::CurrentPrinter().setPrinterName(queue);
        {
            card::PrintRun run;
            for (int i = 0; i < cards; ++i)
                card::ComposeCard(card::CardMode::Print, properties()[static_cast<std::size_t>(i)]);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    state.counters["ms_per_card"] =
        seconds * 1000 / static_cast<double>(state.iterations() * cards);
}

// The same cards on the recording printer: everything but the PDF writer.
void PrintCardsRecorded(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        test::RecordingPrinter printer;
        card::ComposeCard(card::CardMode::Print, properties()[i++ % 3000]);
        benchmark::DoNotOptimize(printer.jobs().size());
    }
}

BENCHMARK(PrintCardsRecorded)->Unit(benchmark::kMillisecond);

void ComposeOnly(benchmark::State& state) {
    const auto& s = model::State();
    std::size_t i = 0;
    for (auto _ : state) {
        card::PrintImage card =
            card::ComposeSurface(properties()[i++ % 3000], s.settings, s.AppPath);
        benchmark::DoNotOptimize(card);
    }
}

BENCHMARK(ComposeOnly);

// What Qt's PDF writer costs per job whatever we draw: an empty page, the
// background alone (lossless), one character in each of the card's two faces.
enum class JobContent { Empty, Background, TwoFaces, Both };

void QtPdfJob(benchmark::State& state) {
    const auto content = static_cast<JobContent>(state.range(0));
    QTemporaryDir folder;
    const QImage background(QString::fromUtf8(MIMOSA_APP_DIR "/temp.bmp"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("job.pdf")));
    for (auto _ : state) {
        QPainter p(&printer);
        p.setRenderHint(QPainter::LosslessImageRendering);
        if (content == JobContent::Background || content == JobContent::Both)
            p.drawImage(QRectF(0, 0, 7011, 4913), background);
        if (content == JobContent::TwoFaces || content == JobContent::Both) {
            p.setFont(ui::MakeFont(QStringLiteral("IPAゴシック"), 12, false, false));
            p.drawText(QPointF(100, 500), QStringLiteral("家"));
            p.setFont(ui::MakeFont(QStringLiteral("IPA明朝"), 12, false, false));
            p.drawText(QPointF(100, 1000), QStringLiteral("家"));
        }
    }
}

BENCHMARK(QtPdfJob)
    ->ArgName("content")
    ->Arg(int(JobContent::Empty))
    ->Arg(int(JobContent::Background))
    ->Arg(int(JobContent::TwoFaces))
    ->Arg(int(JobContent::Both))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The built application folder: its shipped backgrounds, its temp.bmp.
    model::State().AppPath = model::WithTrailingSlash(MIMOSA_APP_DIR);
    test::UseInstalledFaces();
    model::InitDefaults();
    const test::MessageAnswerer boxes(ui::Answer::No);
    if (qEnvironmentVariableIsSet("MIMOSA_BENCH_QUEUE"))
        benchmark::RegisterBenchmark("PrintCardsCups", PrintCardsCups)
            ->Arg(20)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
