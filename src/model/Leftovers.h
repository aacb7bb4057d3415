#pragma once
// What an interrupted save of this program can leave in a folder, and the
// clean-up at start. Only these names, and only regular files:
//   <file>.XXXXXX   a temporary file of WriteFileAtomic (six letters or
//                   digits), beside BUKKEN.DAT, MMZ01.INI, their backups,
//                   temp.bmp, a web page (*.htm) or an export file
//                   (yyyymmdd.dNN)
//   temp.bmp.part   the card background being written
//   *.pdf.part      a card PDF being written
#include <string>
#include <string_view>
#include <vector>

namespace mimosa::model {

// Whether a file name (as the file system holds it) is one of the above.
bool IsLeftoverName(std::string_view name);

// Removes every leftover directly in folder; returns the names removed.
std::vector<std::string> RemoveLeftovers(const std::string& folder);

} // namespace mimosa::model
