#pragma once
// The one walk over a folder's files.
#include <string>
#include <vector>

namespace mimosa::model {

// The names of the regular files directly in folder (a native path, "" for
// the current folder), symbolic links to regular files included, as the file
// system spells them, in no particular order; empty when the folder cannot be
// read.
std::vector<std::string> RegularFileNames(const std::string& folder);

} // namespace mimosa::model
