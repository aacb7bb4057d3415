#include "list/ListWindowHost.h"

namespace mimosa::list {

void LoadListWindow() {}
void ShowListWindow(QWidget*) {}
void UnloadListWindow() {}

} // namespace mimosa::list
