#pragma once
// Where a background picture named in the settings lives. The names come
// from a file system that ignores the case of letters (and the settings
// dialog lists them in upper case), so "BG04.BMP" also finds bg04.bmp.
#include <string>

namespace mimosa::card {

// appPath ends in "/"; name is CP932. Nothing (an empty path) unless name is
// a bare file name: no folder part, not "." or "..", so a settings file can
// never lead outside the folder. The file of exactly that name when it
// exists; otherwise the one in appPath whose name differs only in the case of
// its letters (the upper-case one first, then by bytes); otherwise the exact
// path, which then does not exist. A UTF-8 path.
std::string BackgroundPath(const std::string& appPath, const std::string& name);

} // namespace mimosa::card
