#pragma once
// Where the files shipped with the program are found: the user guide, the
// sounds and the backgrounds. A portable build keeps them beside the
// executable; an installed program in <prefix>/share/mimosacard.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace mimosa::ui {

// The name of the program's folder under share/ and under the user's data
// folder ($XDG_DATA_HOME/mimosacard).
inline constexpr const char* DataFolderName = "mimosacard";

// Folders that may hold the shipped files, best first: the executable's
// folder, the share folder of the installation it belongs to, then
// mimosacard/ in each XDG data folder. Not all of them exist.
QStringList ShippedFolders(const QString& exeDir = QCoreApplication::applicationDirPath());

// AppPath + name when that file exists (a shop may keep its own there),
// else the first shipped copy; AppPath + name when there is none.
QString ShippedFile(const QString& name);

} // namespace mimosa::ui
