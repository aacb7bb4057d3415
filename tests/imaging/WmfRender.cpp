// Renders a picture file to PNG with the program's own player, for looking at
// fixtures and backgrounds: wmf_render in.wmf out.png [width height]
#include "imaging/Picture.h"
#include "ui/FontService.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: wmf_render in.wmf out.png [width height]\n");
        return 2;
    }
    QSize size(561, 393);
    if (argc >= 5)
        size = QSize(std::atoi(argv[3]), std::atoi(argv[4]));
    auto picture = mimosa::imaging::Picture::Load(argv[1], mimosa::ui::ResolveFace);
    if (!picture) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    QImage image = mimosa::imaging::RenderBackground(picture.get(), size);
    return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
