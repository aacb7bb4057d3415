// Metafile bytes through the reader and the player into a small image.
#include "imaging/WmfPainter.h"
#include "imaging/WmfParser.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept for the whole process, since Qt allows one application
    // object at a time. It holds on to argc and argv, so these are static too. A platform already
    // set in the environment is kept.
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "WmfPlayerFuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    auto file = mimosa::imaging::wmf::Parse(std::span<const std::uint8_t>(data, size));
    // Input the reader turns down ends here; only parsed files reach the player.
    if (!file)
        return 0;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    mimosa::imaging::WmfPainter::Play(*file, painter, QRectF(0, 0, 64, 48));
    return 0;
}
