#pragma once
// Common services every window uses.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

class QKeyEvent;
class QWidget;

namespace mimosa::ui {

// Centres the window's outer frame (the window manager's title bar and
// borders included) on its screen without changing its size; a window not
// yet on screen is centred again once its frame is known, if it differs from
// the frame expected.
void CenterWindow(QWidget* window);

// The light grey of the program's dialogs and their buttons, black text.
void UseGreyWindow(QWidget* window);

// Plays the sound file name (AppPath + name, else the shipped copy, see
// ShippedFile) asynchronously when SoundOn is 1; otherwise nothing.
void PlaySoundFile(std::string_view name);

// Flags bit 1 asks for asynchronous playback (the only kind the program
// uses). Without an audio output device the request becomes one beep.
// Returns non-zero when a sound was started.
std::int16_t PlayWave(const QString& path, std::int16_t flags);

// What PlayWave did, for tests: with a recorder set nothing reaches the
// speaker; the recorder says whether an output device exists and collects
// the paths played and the beeps. nullptr restores the real output.
struct SoundRecorder {
    bool hasOutputDevice = true;
    QStringList played;
    int beeps = 0;
};
void SetSoundRecorder(SoundRecorder* recorder);

// JAPYEAH.WAV, then the user guide MMZ01.HTM in the help window.
void ShowHelp();

// The user guide in the help window, without the sound (the F1 key).
void OpenHelpWindow();

// F1 in this window opens the help.
void InstallHelpKey(QWidget* window);

// For a dialog's keyPressEvent, where no button is a default: Enter (either
// key) on a focused push button presses it, and in any other control presses
// nothing. True when the key was Enter and has been dealt with.
bool EnterPressesFocusedButton(QWidget* window, QKeyEvent* event);

// The about box, titled "Information".
void ShowAbout();

// The text of the about box; its first line is "ミモザカード V1.1".
QString AboutText();

// The address shown in the main window and the about box.
QString ProductAddress();

} // namespace mimosa::ui
