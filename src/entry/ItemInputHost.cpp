#include "entry/ItemInputHost.h"

#include "model/AppState.h"

namespace mimosa::entry {

void OpenItemInput(QWidget*) {
    model::State().CurrentIndex = -1;
}

} // namespace mimosa::entry
