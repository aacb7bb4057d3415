#pragma once
// The list window's life as the start-up sequence sees it.
class QWidget;

namespace mimosa::list {

// Creates the list window hidden; its load reads BUKKEN.DAT.
void LoadListWindow();

// Shows it modally; returns when it is hidden ("戻る") or closed (which
// unloads it; the next call loads it again).
void ShowListWindow(QWidget* parent);

// Unloads it if loaded; its unload writes BUKKEN.DAT.
void UnloadListWindow();

} // namespace mimosa::list
