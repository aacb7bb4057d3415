/*
 * Runs the entry form from the stack, gone once it closes.
 */
#include "entry/ItemInputHost.h"

#include "entry/ItemInput.h"

namespace mimosa::entry {

void OpenItemInput(QWidget* parent) {
    ItemInput form(parent);
    form.exec();
}

} // namespace mimosa::entry
