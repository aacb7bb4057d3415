/*
 * Composes the card from the record and the current settings, then either prints it at once or
 * opens the modal preview. Only the preview runs the checker, before the window is built, and
 * hands it the problems found.
 */
#include "card/ComposeCard.h"

#include "card/CardChecker.h"
#include "card/CardComposition.h"
#include "card/PrintCard.h"
#include "card/PrintImageWindow.h"
#include "model/AppState.h"
#include "ui/Services.h"

#include <QApplication>

namespace mimosa::card {

void ComposeCard(CardMode mode, const model::BukkenRecord& record) {
    const model::AppState& st = model::State();
    const PrintImage surface = ComposeSurface(record, st.settings, st.AppPath);
    if (mode == CardMode::Print) {
        PrintCard(surface);
        return;
    }
    PrintImageWindow window(surface, QApplication::activeWindow(), CardChecker().check(surface));
    ui::CenterWindow(&window);
    window.exec();
}

} // namespace mimosa::card
