// Shows the preview of the default property from the built application
// folder; with a file name, also prints it to that PDF file instead.
#include "app/FontService.h"
#include "app/MessageBox.h"
#include "card/CardComposition.h"
#include "card/ComposeCard.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/Hooks.h"

#include <QApplication>
#include <QPrinter>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    using namespace mimosa;
    model::State().AppPath = model::WithTrailingSlash(MIMOSA_APP_DIR);
    model::GetHooks().faceInstalled = [](std::string_view face) {
        return app::FaceInstalled(model::cp932::toQString(face));
    };
    model::InitDefaults();
    model::BukkenRecord record = model::State().settings.DefaultRecord;
    // MIMOSA_KIND=0..2 picks the background; MIMOSA_BG=file replaces it.
    if (const char* kind = std::getenv("MIMOSA_KIND"))
        record.Kind = static_cast<std::int16_t>(std::atoi(kind));
    if (const char* bg = std::getenv("MIMOSA_BG"))
        for (auto& f : model::State().settings.BackgroundFiles)
            f = model::cp932::fromUtf8(bg);
    if (argc > 1) {
        card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        model::State().settings.ExportPath = model::cp932::fromUtf8(argv[1]);
        card::ComposeCard(0, record);
        return 0;
    }
    card::ComposeCard(1, record);
    return 0;
}
