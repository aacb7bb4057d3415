#pragma once
// The list window's life as the start-up sequence sees it.
class QWidget;

namespace mimosa::list {

// Creates the list window hidden; its load reads BUKKEN.DAT.
void LoadListWindow();

// Shows it modally; returns when it is hidden ("戻る") or closed (which
// unloads it; the next call loads it again).
void ShowListWindow(QWidget* parent);

// Ends it if loaded. The end of the run has saved BUKKEN.DAT by then (every
// change is saved as it is made, and the end sequence saves once more), so
// nothing is written here.
void UnloadListWindow();

} // namespace mimosa::list
