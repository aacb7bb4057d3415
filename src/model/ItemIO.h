#pragma once
// The one reader and the one writer of the item forms shared by the settings
// file, the property data file and the export file.
//
//   number:       " 50000 " / "-5 " / " .5 "      then CR LF
//   flag:         "-1" / "0"                      then CR LF
//   quoted text:  "\"" text "\""                  then CR LF (text unescaped)
//   end of record: an empty line (CR LF alone)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mimosa::model {

namespace detail {
// A number item as read: an integer when it is one, otherwise a double.
struct Number {
    bool integral = true;
    std::int64_t i = 0;
    double d = 0;
};
} // namespace detail

class ItemWriter {
public:
    explicit ItemWriter(std::string& out) : m_out(out) {}
    void number(std::int64_t v);
    void number(std::int32_t v) { number(static_cast<std::int64_t>(v)); }
    void number(std::int16_t v) { number(static_cast<std::int64_t>(v)); }
    void number(float v);
    void flag(std::int16_t v);
    void text(std::string_view v);
    // The fixed six-byte code as a quoted text; a double quote in it becomes
    // an apostrophe so that the code stays six single-byte characters.
    void code(std::string_view v);
    void endOfRecord();

private:
    std::string& m_out;
};

class ItemReader {
public:
    // skipBlankLines: the settings file skips line ends in front of an item;
    // the data files never do (an empty line is an item of its own).
    ItemReader(std::string_view data, bool skipBlankLines);

    // Each returns false and leaves the target unchanged when the item is
    // missing (end of data) or its value does not fit the target. A target
    // must not hold the data being read.
    bool readInt16(std::int16_t& v);
    bool readInt32(std::int32_t& v);
    bool readFloat(float& v);
    bool readText(std::string& v);
    bool readCode(std::string& v); // text fitted to six bytes
    bool readEndOfRecord();

    // Whether the next item starts with a double quote (blanks in front of it
    // are skipped as for any item).
    bool peekQuotedText();

    bool atEnd() const { return m_pos >= m_data.size(); }
    std::size_t position() const { return m_pos; }
    // True when the last item failed because the data ran out (as opposed to
    // a value that does not fit).
    bool hitEnd() const { return m_hitEnd; }

private:
    bool startItem();
    std::string_view takeToken();
    void skipRestOfLine();
    bool numberToken(std::string_view& token);
    bool integerItem(detail::Number& n);
    bool textView(std::string_view& text);

    std::string_view m_data;
    std::size_t m_pos = 0;
    bool m_skipBlankLines;
    bool m_hitEnd = false;
};

} // namespace mimosa::model
