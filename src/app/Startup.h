#pragma once
// The program's start and end: single-instance guard, environment, settings,
// list window, main window, then the data file and the settings file.
#include <QString>

namespace mimosa::app {

// The lock file that keeps a second process away from the data files.
inline constexpr const char* LockFileName = "MMZ01.LCK";

// AppPath = appDir with exactly one trailing "/". The line-break constants
// are fixed at compile time.
void InitEnvironment(const QString& appDir);

// Connects the core's notices, sounds and font test to this UI.
void InstallModelHooks();

// Qt's own dialogs in Japanese; once per process.
void InstallTranslations();

// Translations, the window icon and the desktop entry's id, before the first
// window; may run more than once.
void PrepareApplication();

// The whole run against the application folder appDir, in the order:
// InitEnvironment, the single-instance lock, the folder checks (it takes new
// files; BUKKEN.DAT and MMZ01.INI are regular files if they exist), the
// clean-up of leftovers, LoadSettings, list window (hidden), main window
// (modal), then the end sequence (BUKKEN.DAT, MMZ01.INI; EndOfRun.h) and the
// list window's end. Every change is saved as it is made. Needs a
// QApplication. Returns the process exit code: 1 when the start was refused.
int RunApplication(const QString& appDir);

} // namespace mimosa::app
