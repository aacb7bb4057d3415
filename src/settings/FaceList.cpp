/*
 * Filters font face names by their first character and by whether they hold double-byte
 * characters, then sorts them and drops repeats.
 */
#include "settings/FaceList.h"

#include "model/Cp932.h"

#include <algorithm>

namespace mimosa::settings {

namespace {

bool holdsDoubleByte(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); i += model::cp932::charLength(s, i))
        if (model::cp932::charLength(s, i) == 2)
            return true;
    return false;
}

} // namespace

bool IsOfferedFace(std::string_view face) {
    if (face.empty())
        return false;
    const char first = face.front();
    switch (first) {
    case '@':
    case '#':
    case '&':
    case '$':
    case '%':
        return false;
    default:
        break;
    }
    const bool latin = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    // "Arial" is refused and "IPA明朝" passes by its double-byte part; a name starting with a digit
    // or a Japanese character passes without the scan.
    return !latin || holdsDoubleByte(face);
}

std::vector<std::string> OfferedFaces(const std::vector<std::string>& faces) {
    std::vector<std::string> out;
    for (const std::string& f : faces)
        if (IsOfferedFace(f))
            out.push_back(f);
    std::sort(out.begin(), out.end());
    // unique removes neighbours only, so it relies on the sort before it.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace mimosa::settings
