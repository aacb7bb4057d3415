// A whole run of the program in-process against a folder holding 3000
// properties: to the main window (load of settings and data file, list
// window, main window), and the whole run including the save at the end.
#include "app/Startup.h"
#include "model/AppState.h"
#include "model/AtomicFile.h"
#include "model/Cp932.h"
#include "model/Hooks.h"
#include "model/PropertyFile.h"
#include "model/SettingsFile.h"
#include "support/MessageAnswerer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace mimosa;

namespace {

// Builds the data folder on the first call and hands the same one back after that, so both
// benchmarks run against one set of files. The directory object is static and therefore lasts
// until the process ends.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        filled = true;
        app::InitEnvironment(dir.path());
        model::GetHooks() = {};
        model::InitDefaults();
        auto& fonts = model::State().settings.FontNames;
        fonts = {model::cp932::fromUtf8("IPAゴシック"), model::cp932::fromUtf8("IPAゴシック"),
                 model::cp932::fromUtf8("IPA明朝"), model::cp932::fromUtf8("IPAゴシック"),
                 model::cp932::fromUtf8("IPA明朝")};
        // Each slot begins as a copy of the sample record, so the fields not set below keep its
        // values.
        std::vector<model::BukkenRecord> list(model::MaxRecords, model::SampleRecord());
        for (int i = 0; i < model::MaxRecords; ++i) {
            model::BukkenRecord& r = list[std::size_t(i)];
            r.Code = model::FitCode("A" + std::to_string(10000 + i));
            // Number 0 becomes "A10000" and number 25 "A10025"; the offset keeps the digits at
            // five throughout.
            r.BuildingName =
                model::cp932::fromUtf8("サンプル第" + std::to_string(i % 97) + "マンション");
            r.RoomNo = std::to_string(100 + i % 400);
            r.Kind = std::int16_t(i % 3);
        }
        model::WriteFileAtomic(model::PropertyFilePath(),
                               model::SerializePropertyData(list, model::MaxRecords));
        model::SaveSettings();
    }
    return dir;
}

// Runs the program once; returns the seconds until the main window showed.
double RunOnce() {
    QElapsedTimer clock;
    double shown = 0;
    // RunApplication does not return until the program ends, so the window has to be watched from
    // inside its event loop. A timer with interval 0 fires whenever that loop has no events
    // waiting.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String("MainWindow")) {
                // The time is taken before the close, which is what ends the run. Stopping the
                // timer keeps a later tick from overwriting it; if no such window is ever seen,
                // the result stays 0.
                shown = double(clock.nsecsElapsed()) / 1e9;
                poll.stop();
                w->close();
                return;
            }
        }
    });
    poll.start();
    clock.start();
    app::RunApplication(Folder().path());
    return shown;
}

void BM_StartToMainWindow(benchmark::State& state) {
    const test::MessageAnswerer boxes;
    for (auto _ : state)
        state.SetIterationTime(RunOnce());
    state.counters["records"] = model::State().RecordCount;
}
// Manual time makes the library use the seconds RunOnce returns, so closing and saving are left
// out of this figure.
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// Drops the returned seconds and lets the library time the whole call, through to the return of
// RunApplication.
void BM_WholeRun(benchmark::State& state) {
    const test::MessageAnswerer boxes;
    for (auto _ : state)
        RunOnce();
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

} // namespace
