/*
 * Breaks, measures and pads CP932 text by byte width, stepping a character at a time so that no
 * double-byte pair is split. WrapText and WrapInsertedBreaks share the minimum width of 2 and the
 * same cutting rule, so a change to one needs the same change in the other.
 */
#include "entry/TextFunctions.h"

#include "model/Cp932.h"

#include <algorithm>

namespace mimosa::entry {

namespace cp932 = mimosa::model::cp932;

std::string WrapText(std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 2));
    std::string out;
    out.reserve(text.size() + text.size() / w * 2 + 2);
    std::size_t pos = 0;
    while (true) {
        std::size_t found = text.find("\r\n", pos);
        std::string_view seg = text.substr(
            pos, found == std::string_view::npos ? std::string_view::npos : found - pos);
        while (seg.size() > w) {
            // Walk characters to see whether byte w (1-based) starts a
            // double-byte character.
            std::size_t i = 0;
            while (i < w) {
                std::size_t len = cp932::charLength(seg, i);
                if (i + len > w)
                    break;
                i += len;
            }
            // With w = 4 and three single-byte characters before a double-byte one, the walk stops
            // at i = 3, so the cut is 3 and the pair moves to the next line whole.
            std::size_t cut = (i < w) ? w - 1 : w;
            out.append(seg.substr(0, cut));
            out += "\r\n";
            seg.remove_prefix(cut);
        }
        out.append(seg);
        out += "\r\n";
        if (found == std::string_view::npos)
            break;
        pos = found + 2;
    }
    // Each segment, even an empty one, got a CR LF; the last one's is surplus.
    out.resize(out.size() - 2);
    return out;
}

int WrapInsertedBreaks(std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 2));
    int count = 0;
    std::size_t pos = 0;
    for (std::size_t found; (found = text.find("\r\n", pos)) != std::string_view::npos;
         pos = found + 2) {
        const std::size_t line = found - pos;
        const std::size_t next = found + 2;
        if (line == w ||
            (line == w - 1 && next < text.size() && cp932::charLength(text, next) == 2))
            ++count;
    }
    return count;
}

std::string PadToWidth(std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    std::string out;
    out.reserve(w);
    std::size_t i = 0;
    while (i < text.size() && out.size() < w) {
        std::size_t len = cp932::charLength(text, i);
        if (out.size() + len > w) {
            // One column is left but the character needs two; the blank fills it.
            out += ' ';
            break;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    out.resize(w, ' ');
    return out;
}

int CountLineBreaks(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\r'));
}

} // namespace mimosa::entry
