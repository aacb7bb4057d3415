#pragma once
// Common services every window uses.
#include <string_view>

class QWidget;

namespace mimosa::app {

// Centres the window on its screen without changing its size.
void CenterWindow(QWidget* window);

// Plays AppPath + name asynchronously when SoundOn is 1; otherwise nothing.
void PlaySoundFile(std::string_view name);

// JAPYEAH.WAV, then the user guide MMZ01.HTM in the help window.
void ShowHelp();

// F1 in this window opens the help.
void InstallHelpKey(QWidget* window);

// The about box, titled "Information".
void ShowAbout();

} // namespace mimosa::app
