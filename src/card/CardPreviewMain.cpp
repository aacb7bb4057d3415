// Shows the preview of the default property from the built application
// folder. "--print" prints it on the current printer instead; a folder prints
// it as a PDF file into that folder.
#include "card/CardComposition.h"
#include "card/ComposeCard.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/Hooks.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QPrinter>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    using namespace mimosa;
    model::State().AppPath = model::WithTrailingSlash(MIMOSA_APP_DIR);
    model::GetHooks().faceInstalled = [](std::string_view face) {
        return ui::FaceInstalled(model::cp932::toQString(face));
    };
    model::InitDefaults();
    model::BukkenRecord record = model::State().settings.DefaultRecord;
    // MIMOSA_KIND=0..2 picks the background; MIMOSA_BG=file replaces it.
    if (const char* kind = std::getenv("MIMOSA_KIND"))
        record.Kind = static_cast<std::int16_t>(std::atoi(kind));
    if (const char* bg = std::getenv("MIMOSA_BG"))
        for (auto& f : model::State().settings.BackgroundFiles)
            f = model::cp932::fromUtf8(bg);
    ui::SetMessageResponder([](const ui::MessageRecord& m) {
        std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
        return ui::Answer::Ok;
    });
    if (argc > 1 && std::string(argv[1]) == "--print") {
        if (const char* queue = std::getenv("MIMOSA_PRINTER"))
            card::CurrentPrinter().setPrinterName(QString::fromLocal8Bit(queue));
        card::ComposeCard(card::CardMode::Print, record);
        return 0;
    }
    if (argc > 1) {
        card::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        model::State().settings.ExportPath = model::cp932::fromUtf8(argv[1]);
        card::ComposeCard(card::CardMode::Print, record);
        return 0;
    }
    card::ComposeCard(card::CardMode::Preview, record);
    return 0;
}
