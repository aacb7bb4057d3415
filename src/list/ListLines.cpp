#include "list/ListLines.h"

#include "entry/TextFunctions.h"
#include "model/Cp932.h"

#include <algorithm>

namespace mimosa::list {

namespace cp932 = model::cp932;

namespace {

bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// A field as it can stand in one fixed-width column: every character keeps its
// width in bytes, but one that would not show as that many columns is replaced.
std::string columnSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t len = cp932::charLength(text, i);
        if (len == 2) {
            if (isTrailByte(static_cast<unsigned char>(text[i + 1])))
                out.append(text.substr(i, 2));
            else
                out += "\x81\x48"; // ？
        } else if (b < 0x20 || b == 0x7F || cp932::isLeadByte(b)) {
            out += ' ';
        } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
            out += '?';
        } else {
            out += static_cast<char>(b);
        }
        i += len;
    }
    return out;
}

std::size_t lastCharStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += cp932::charLength(text, i))
        last = i;
    return last;
}

std::string_view lastChar(std::string_view text) {
    return text.empty() ? std::string_view{} : text.substr(lastCharStart(text));
}

std::string sortKey(std::string_view text) {
    std::string key(text.substr(0, text.empty() ? 0 : lastCharStart(text)));
    for (std::size_t i = 0; i < key.size(); i += cp932::charLength(key, i)) {
        char& c = key[i];
        if (c >= 'A' && c <= 'Z' && cp932::charLength(key, i) == 1)
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

bool keyLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace

std::string BuildListLine(const model::BukkenRecord& r) {
    std::string line = entry::PadToWidth(columnSafe(r.Code), CodeColumns);
    line += entry::PadToWidth(columnSafe(r.BuildingName), NameColumns);
    line += ' ';
    line += entry::PadToWidth(columnSafe(r.RoomNo), RoomColumns);
    line += MarkOff;
    return line;
}

bool LineLess(std::string_view a, std::string_view b) {
    return keyLess(sortKey(a), sortKey(b));
}

namespace {
std::vector<ListLines::Line>::const_iterator upperBound(const std::vector<ListLines::Line>& lines,
                                                        std::string_view key) {
    return std::upper_bound(
        lines.begin(), lines.end(), key,
        [](std::string_view k, const ListLines::Line& l) { return keyLess(k, l.key); });
}
} // namespace

int ListLines::insertPosition(std::string_view text) const {
    return static_cast<int>(upperBound(m_lines, sortKey(text)) - m_lines.begin());
}

int ListLines::add(std::string text, int slot) {
    Line line{std::move(text), {}, slot};
    line.key = sortKey(line.text);
    auto at = upperBound(m_lines, line.key);
    if (lastChar(line.text) == MarkOn)
        ++m_markedCount;
    at = m_lines.insert(at, std::move(line));
    return static_cast<int>(at - m_lines.begin());
}

void ListLines::remove(int i) {
    if (isMarked(i))
        --m_markedCount;
    m_lines.erase(m_lines.begin() + i);
}

void ListLines::clear() {
    m_lines.clear();
    m_markedCount = 0;
}

bool ListLines::isMarked(int i) const {
    return lastChar(m_lines[i].text) == MarkOn;
}

void ListLines::setMark(Line& line, std::string_view mark) {
    line.text.resize(line.text.empty() ? 0 : lastCharStart(line.text));
    line.text += mark;
}

bool ListLines::markLine(int i) {
    Line& line = m_lines[i];
    if (lastChar(line.text) != MarkOff)
        return false;
    setMark(line, MarkOn);
    ++m_markedCount;
    return true;
}

bool ListLines::unmarkLine(int i) {
    Line& line = m_lines[i];
    if (lastChar(line.text) != MarkOn)
        return false;
    setMark(line, MarkOff);
    --m_markedCount;
    return true;
}

void ListLines::toggleMark(int i) {
    if (!markLine(i)) {
        const bool wasMarked = isMarked(i);
        setMark(m_lines[i], MarkOff);
        if (wasMarked)
            --m_markedCount;
    }
}

void ListLines::markAll() {
    for (int i = 0; i < size(); ++i)
        markLine(i);
}

void ListLines::clearMarks() {
    for (int i = 0; i < size(); ++i)
        unmarkLine(i);
}

void ListLines::invertMarks() {
    for (int i = 0; i < size(); ++i)
        toggleMark(i);
}

std::vector<int> ListLines::markedSlots() const {
    std::vector<int> marked;
    marked.reserve(static_cast<std::size_t>(m_markedCount));
    for (int i = 0; i < size(); ++i)
        if (isMarked(i))
            marked.push_back(m_lines[i].slot);
    return marked;
}

} // namespace mimosa::list
