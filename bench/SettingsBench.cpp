// Opening the settings dialog: the face lists, the folder listing and the
// load step, on a folder of many pictures.
#include "model/AppState.h"
#include "model/Cp932.h"
#include "settings/BackgroundList.h"
#include "settings/FaceList.h"
#include "settings/Setting.h"
#include "ui/FontService.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

using namespace mimosa;

namespace {

// A folder of 3000 files, a third of them pictures in either case.
const std::string& pictureFolder() {
    // Both statics are built on the first call and shared by the later ones, so the files are
    // written once per process. The folder is declared before the path that is made from it, and
    // is removed at exit.
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = dir.path().toStdString() + "/";
        for (int i = 0; i < 3000; ++i) {
            // F0.WMF, F1.bmp, F2.DAT, F3.WMF and so on: 1000 files of each ending. Numbers
            // divisible by three get .WMF, which BM_OpenDialog relies on.
            const char* ext = i % 3 == 0 ? ".WMF" : i % 3 == 1 ? ".bmp" : ".DAT";
            std::ofstream(p + "F" + std::to_string(i) + ext) << "x";
        }
        return p;
    }();
    return path;
}

std::vector<std::string> manyFaces() {
    std::vector<std::string> faces;
    for (int i = 0; i < 2000; ++i) {
        const std::string n = std::to_string(i);
        // Of each four names one starts with "@", one is Latin and two are Japanese, giving 500,
        // 500 and 1000. The number at the end keeps all 2000 distinct.
        faces.push_back(i % 4 == 0   ? "@" + model::cp932::fromUtf8("ＭＳ 明朝") + n
                        : i % 4 == 1 ? "Western Sans " + n
                                     : model::cp932::fromUtf8("IPAゴシック") + n);
    }
    return faces;
}

void BM_OfferedFaces(benchmark::State& state) {
    const auto faces = manyFaces();
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::OfferedFaces(faces));
}
BENCHMARK(BM_OfferedFaces)->Unit(benchmark::kMicrosecond);

void BM_ListBackgrounds(benchmark::State& state) {
    // Fetched before the loop, so creating the files is not timed.
    const std::string& folder = pictureFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::ListBackgrounds(folder));
}
BENCHMARK(BM_ListBackgrounds)->Unit(benchmark::kMillisecond);

void BM_OpenDialog(benchmark::State& state) {
    model::State().AppPath = pictureFolder();
    auto& s = model::State().settings;
    s.FontNames.fill(model::cp932::fromUtf8("IPAゴシック"));
    // These names exist in the folder because 0, 3 and 6 are divisible by three; changing the
    // pattern in pictureFolder means changing them too.
    s.BackgroundFiles = {"F0.WMF", "F3.WMF", "F6.WMF"};
    s.PrintScale = 1;
    const QStringList families = ui::InstalledFamilies();
    for (auto _ : state) {
        // The dialog is built and destroyed in each pass without being shown, so the figure
        // includes its destruction but no painting. The family list is taken once beforehand and
        // stays out of the timing.
        settings::Setting dialog(nullptr, families);
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

} // namespace
