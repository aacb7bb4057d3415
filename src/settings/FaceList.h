#pragma once
// Which installed faces the font lists offer.
#include <string>
#include <string_view>
#include <vector>

namespace mimosa::settings {

// Vertical-writing faces ("@") and faces starting with "#", "&", "$", "%" are
// never offered. A face starting with a Latin letter is a Western face unless
// its name holds a double-byte character: the Japanese names of the faces
// installed here start with Latin letters (IPAゴシック, IPA明朝).
bool IsOfferedFace(std::string_view cp932Face);

// The offered faces of a list, sorted by their bytes, each once.
std::vector<std::string> OfferedFaces(const std::vector<std::string>& cp932Faces);

} // namespace mimosa::settings
