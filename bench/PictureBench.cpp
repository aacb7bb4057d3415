// Background pictures: reading a metafile, rendering the card's background
// image (561 x 393) from it, and writing it as the bitmap file printing uses.
#include "imaging/Picture.h"
#include "imaging/WmfParser.h"
#include "ui/FontService.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace mimosa::imaging;

namespace {

const QSize CardPixels(561, 393);

// The slash and the macro join as adjacent string literals at compile time, so MIMOSA_APP_DIR has
// to expand to a quoted literal, as MIMOSA_FIXTURES does below.
std::string Asset(const char* name) {
    return std::string(MIMOSA_APP_DIR "/") + name;
}
std::string Fixture(const char* name) {
    return std::string(MIMOSA_FIXTURES "/imaging/fixtures/") + name;
}

// The file is read once before the loop, so the timing covers parsing alone and not the disk. The
// span only borrows the buffer, which therefore has to stay alive and unchanged until the loop
// ends.
void BM_ParseMetafile(benchmark::State& state, std::string path) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       std::size_t(bytes.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(wmf::Parse(span));
    // Passes times file size lets the report give bytes per second, so metafiles of different
    // sizes can be compared.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Load + render, as every printed card does.
void BM_LoadAndRender(benchmark::State& state, std::string path) {
    for (auto _ : state) {
        // Loading stays inside the loop on purpose: moving it out would leave only the rendering
        // in the figure.
        auto pic = Picture::Load(path, mimosa::ui::ResolveFace);
        benchmark::DoNotOptimize(RenderBackground(pic.get(), CardPixels));
    }
}

// The image is rendered once, outside the timing. Each pass writes the same path again, so passes
// after the first replace an existing file; the temporary folder goes away with the function.
void BM_WriteBmp(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("temp.bmp").toStdString();
    QImage img = RenderBackground(Picture::Load(Asset("BG01.WMF"), mimosa::ui::ResolveFace).get(),
                                  CardPixels);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteBmp(img, path));
}

} // namespace

BENCHMARK_CAPTURE(BM_ParseMetafile, BG01, Asset("BG01.WMF"));
BENCHMARK_CAPTURE(BM_ParseMetafile, scene_lo, Fixture("scene.lo.wmf"));
BENCHMARK_CAPTURE(BM_LoadAndRender, BG01, Asset("BG01.WMF"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndRender, scene_lo, Fixture("scene.lo.wmf"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndRender, text_lo, Fixture("text.lo.wmf"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBmp)->Unit(benchmark::kMillisecond);
