/*
 * Builds the list's fixed-width texts and keeps them sorted while marks are switched on and off. A
 * record's fields are made column-safe, padded and joined, then add() derives a sort key and
 * inserts the line's pool index at the place a binary search finds. Positions taken by the public
 * methods count in m_order, not in m_pool. Marks are the last character of the text itself, and
 * m_markedCount must change with them. Since the key leaves that character out, marking never
 * disturbs the order.
 */
#include "list/ListLines.h"

#include "entry/TextFunctions.h"
#include "model/Cp932.h"

#include <algorithm>

namespace mimosa::list {

namespace cp932 = model::cp932;

namespace {

// A field as it can stand in one fixed-width column: every character keeps its
// width in bytes, but one that would not show as that many columns is replaced.
std::string columnSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t len = cp932::charLength(text, i);
        // A two-byte character with an invalid trail byte becomes the double-byte question mark,
        // which fills the same two columns.
        if (len == 2) {
            if (cp932::isTrailByte(static_cast<unsigned char>(text[i + 1])))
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

// Scans from the front because a CP932 trail byte can have the same value as a single-byte
// character, so stepping back from the end could land inside a character. Returns 0 for empty text
// too, so callers test for that first.
std::size_t lastCharStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += cp932::charLength(text, i))
        last = i;
    return last;
}

std::string_view lastChar(std::string_view text) {
    return text.empty() ? std::string_view{} : text.substr(lastCharStart(text));
}

// Drops the last character whatever it is, so the text must already carry its mark. Folding
// replaces bytes in place and steps by whole characters, so a trail byte such as 0x41 is not
// mistaken for "A".
std::string sortKey(std::string_view text) {
    std::string key(text.substr(0, text.empty() ? 0 : lastCharStart(text)));
    for (std::size_t i = 0; i < key.size(); i += cp932::charLength(key, i)) {
        char& c = key[i];
        if (c >= 'A' && c <= 'Z' && cp932::charLength(key, i) == 1)
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// Where plain char is signed, bytes from 0x80 up would compare as negative and sort before ASCII
// without the casts.
bool keyLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace

// The parts add up to LineColumns: 7 + 16 + 1 + 5 + 2 = 31 bytes.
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

// upper_bound returns the first place whose key is greater, so with keys a, b, b, c a new b goes
// to position 3. This needs m_order to be sorted by key at all times.
int ListLines::positionOfKey(std::string_view key) const {
    auto at = std::upper_bound(m_order.begin(), m_order.end(), key,
                               [this](std::string_view k, int entry) {
                                   return keyLess(k, m_pool[static_cast<std::size_t>(entry)].key);
                               });
    return static_cast<int>(at - m_order.begin());
}

int ListLines::insertPosition(std::string_view text) const {
    return positionOfKey(sortKey(text));
}

int ListLines::add(std::string text, int slot) {
    Line entry{std::move(text), {}, slot};
    entry.key = sortKey(entry.text);
    // Must be found before the entry is moved into the pool, which empties its key.
    const int at = positionOfKey(entry.key);
    if (lastChar(entry.text) == MarkOn)
        ++m_markedCount;
    int index;
    // A pool entry freed by remove() is reused before the pool grows. Indexes held in m_order stay
    // valid either way, even if the vector reallocates.
    if (m_free.empty()) {
        index = static_cast<int>(m_pool.size());
        m_pool.push_back(std::move(entry));
    } else {
        index = m_free.back();
        m_free.pop_back();
        m_pool[static_cast<std::size_t>(index)] = std::move(entry);
    }
    m_order.insert(m_order.begin() + at, index);
    return at;
}

// Only the index leaves m_order; the pool entry keeps its old text until add() overwrites it. The
// mark has to be looked at first, while position i still refers to this line.
void ListLines::remove(int i) {
    if (isMarked(i))
        --m_markedCount;
    const auto at = m_order.begin() + i;
    m_free.push_back(*at);
    m_order.erase(at);
}

void ListLines::clear() {
    m_pool.clear();
    m_free.clear();
    m_order.clear();
    m_markedCount = 0;
}

bool ListLines::isMarked(int i) const {
    return lastChar(line(i).text) == MarkOn;
}

// Swaps the last character for the given mark, or appends the mark to empty text. The count is
// left to the caller.
void ListLines::setMark(Line& l, std::string_view mark) {
    l.text.resize(l.text.empty() ? 0 : lastCharStart(l.text));
    l.text += mark;
}

bool ListLines::markLine(int i) {
    Line& l = line(i);
    if (lastChar(l.text) != MarkOff)
        return false;
    setMark(l, MarkOn);
    ++m_markedCount;
    return true;
}

bool ListLines::unmarkLine(int i) {
    Line& l = line(i);
    if (lastChar(l.text) != MarkOn)
        return false;
    setMark(l, MarkOff);
    --m_markedCount;
    return true;
}

// markLine() handles a line ending in the off mark. Any other line ends up with the off mark, and
// the count drops only if it was marked before.
void ListLines::toggleMark(int i) {
    if (!markLine(i)) {
        const bool wasMarked = isMarked(i);
        setMark(line(i), MarkOff);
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
    // The count is converted to an unsigned size, so it must never fall below zero.
    marked.reserve(static_cast<std::size_t>(m_markedCount));
    for (int i = 0; i < size(); ++i)
        if (isMarked(i))
            marked.push_back(line(i).slot);
    return marked;
}

std::vector<int> ListLines::allSlots() const {
    std::vector<int> all;
    all.reserve(m_order.size());
    for (int i = 0; i < size(); ++i)
        all.push_back(line(i).slot);
    return all;
}

} // namespace mimosa::list
