#pragma once
// The lines of the property list: sorted, fixed-column texts in CP932, each
// carrying its PropertyList slot and ending in a mark ("★" marked, "・" not).
#include "model/BukkenRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace mimosa::list {

inline constexpr std::string_view MarkOn = "\x81\x9a";  // ★
inline constexpr std::string_view MarkOff = "\x81\x45"; // ・

// Column widths in bytes (= display columns in the list's fixed-pitch face).
inline constexpr int CodeColumns = 7;
inline constexpr int NameColumns = 16;
inline constexpr int RoomColumns = 5;
inline constexpr int LineColumns = CodeColumns + NameColumns + 1 + RoomColumns + 2;

// Code, building name, a blank and room number in their columns, then "・".
// A character that would straddle a column's end becomes one blank, and bytes
// that cannot show in one column (control characters, a lone lead byte) become
// blanks, so every line has the same width.
std::string BuildListLine(const model::BukkenRecord& r);

// The order of the list: CP932 bytes compared as unsigned values, with the
// single-byte letters A-Z taken as a-z (bytes inside double-byte characters are
// never folded). The mark does not take part.
bool LineLess(std::string_view a, std::string_view b);

class ListLines {
public:
    struct Line {
        std::string text;
        std::string key; // text without its mark, letters folded
        int slot = -1;
    };

    int size() const { return static_cast<int>(m_order.size()); }
    const std::string& text(int i) const { return line(i).text; }
    int slot(int i) const { return line(i).slot; }

    // Inserts the line at its sorted place (after equal lines) and returns
    // that position. The mark it carries is counted.
    int add(std::string text, int slot);
    // The position add() would give this text.
    int insertPosition(std::string_view text) const;
    // AddListLine: the line of a record, unmarked.
    int addRecord(const model::BukkenRecord& r, int slot) { return add(BuildListLine(r), slot); }

    void remove(int i);
    void clear();

    int markedCount() const { return m_markedCount; }
    bool isMarked(int i) const;
    // Each returns true when the line's text changed.
    bool markLine(int i);
    bool unmarkLine(int i);
    void toggleMark(int i);
    void markAll();
    void clearMarks();
    void invertMarks();

    // Slots of the marked lines, first line first.
    std::vector<int> markedSlots() const;
    // Slots of every line, first line first.
    std::vector<int> allSlots() const;

private:
    const Line& line(int i) const {
        return m_pool[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])];
    }
    Line& line(int i) {
        return m_pool[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])];
    }
    void setMark(Line& line, std::string_view mark);
    int positionOfKey(std::string_view key) const;

    // Lines stay where they were stored; the list order is a vector of their
    // indexes, so an insert moves small integers only.
    std::vector<Line> m_pool;
    std::vector<int> m_free; // pool entries of removed lines
    std::vector<int> m_order;
    int m_markedCount = 0;
};

} // namespace mimosa::list
