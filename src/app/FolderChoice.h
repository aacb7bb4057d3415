#pragma once
// The command line and the choice of the application folder (AppPath):
//   --folder DIR                  DIR, which must exist
//   otherwise the executable's folder, when it is portable (see below)
//   otherwise the user's data folder $XDG_DATA_HOME/mimosacard, made on the
//   first start
// A folder that has no settings file yet is given the shipped backgrounds.
#include <QString>
#include <QStringList>

namespace mimosa::app {

struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    QString folder; // --folder DIR as given; empty when not given
    QString error;  // why the line cannot be followed; empty when it can
};

// arguments: what follows the program's name (Qt has taken its own options
// out by then).
CommandLine ParseCommandLine(const QStringList& arguments);

// The text of --help.
QString UsageText();

// When the line is a correct --help or --version, prints the answer on
// stdout and returns true; needs no window system.
bool AnswerOnTerminal(const QStringList& arguments);

// The executable's folder is used as it is (a portable build folder) when it
// can be written and already holds the program's files: a shipped background
// BG01-03.WMF, the settings file or the property list.
bool IsPortableFolder(const QString& exeDir);

// $XDG_DATA_HOME/mimosacard (normally ~/.local/share/mimosacard).
QString UserDataFolder();

struct FolderChoice {
    QString folder; // absolute, without a trailing "/"
    QString error;  // a message for the user; empty when folder is usable
};

// requested (--folder) when given; else exeDir when portable; else
// userDataDir, created when missing.
FolderChoice ChooseAppFolder(const QString& requested, const QString& exeDir,
                             const QString& userDataDir);

// When dir has no settings file yet, each of BG01-03.WMF it lacks is copied
// from the first of sources that holds it. Nothing in dir is replaced.
void SeedBackgrounds(const QString& dir, const QStringList& sources);

// The program from main(): the command line, the folder, then the run.
// Returns the process exit code.
int RunProgram(const QStringList& arguments);

} // namespace mimosa::app
