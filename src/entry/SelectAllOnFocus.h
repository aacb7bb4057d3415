#pragma once
class QWidget;

namespace mimosa::entry {

// For a single-line text box: selects its whole text. Other widgets are left
// alone.
void SelectAllOnFocus(QWidget* control);

// Calls SelectAllOnFocus whenever the box receives the focus.
void InstallSelectAllOnFocus(QWidget* control);

} // namespace mimosa::entry
