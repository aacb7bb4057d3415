/*
 * Turns values into item lines and back. ItemWriter appends to the caller's string; ItemReader
 * walks a view of the data with one position, m_pos, that only moves forward. A read finds the
 * start of the item with startItem, takes a token or a text, drops the rest of the line and only
 * then converts, so a value that does not fit is still consumed and the next read begins on the
 * next line. Items carry no names or types, so reads must come in the order of the writes.
 */
#include "model/ItemIO.h"

#include "model/BukkenRecord.h"
#include "model/NumberFormat.h"
#include "model/TextRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace mimosa::model {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

using detail::Number;

// from_chars takes no "+": drop one; a lone or doubled sign is no number.
bool dropPlusSign(std::string_view& token) {
    if (!token.empty() && token[0] == '+')
        token.remove_prefix(1);
    return !token.empty() && token[0] != '+';
}

// A number token: an integer when it is one (by far the most common form),
// otherwise a double. An empty token is 0.
[[gnu::always_inline]] inline bool parseNumber(std::string_view token, Number& n) {
    n = Number{};
    if (token.empty())
        return true;
    std::size_t k = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    // Fifteen digits cannot overflow the 64-bit sum. "-50" starts at k = 1, sums to 50 and gives
    // -50; "1.5" stops at the point and, like a longer number, goes on to the double below.
    if (k < token.size() && token.size() - k <= 15) {
        std::int64_t v = 0;
        std::size_t j = k;
        for (; j < token.size() && token[j] >= '0' && token[j] <= '9'; ++j)
            v = v * 10 + (token[j] - '0');
        if (j == token.size()) {
            n.i = token[0] == '-' ? -v : v;
            return true;
        }
    }
    if (!dropPlusSign(token))
        return false;
    const char* end = token.data() + token.size();
    n.integral = false;
    auto [ptr, ec] = std::from_chars(token.data(), end, n.d, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(n.d);
}

bool parseFloat(std::string_view token, float& value) {
    if (token.empty()) {
        value = 0;
        return true;
    }
    // Short plain decimals ("2", ".5", "1.5"): digits m over 10^k, both exact
    // floats, so one division rounds correctly.
    if (token.size() <= 8) {
        // ".5" gives m = 5 with fraction = 1, so 5 / 10; "1.25" gives 125 / 100. Eight characters
        // at most keep m within 32 bits.
        std::uint32_t m = 0;
        int digits = 0, fraction = -1;
        bool plain = true;
        std::size_t j = token[0] == '-' ? 1 : 0;
        for (; j < token.size(); ++j) {
            char c = token[j];
            if (c >= '0' && c <= '9') {
                m = m * 10 + static_cast<std::uint32_t>(c - '0');
                ++digits;
                if (fraction >= 0)
                    ++fraction;
            } else if (c == '.' && fraction < 0) {
                fraction = 0;
            } else {
                plain = false;
                break;
            }
        }
        // Seven digits stay below 2^24 (16,777,216), up to which a float holds every whole number;
        // eight digits take the general way.
        if (plain && digits > 0 && digits <= 7) {
            static constexpr float pow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f};
            float f = static_cast<float>(m) / pow10[fraction < 0 ? 0 : fraction];
            value = token[0] == '-' ? -f : f;
            return true;
        }
    }
    if (!dropPlusSign(token))
        return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large does not fit.
        double d = 0;
        // The error code alone does not tell too small from too large, so the wider double
        // decides: 1e-50 is below 1 and becomes 0, 1e50 is refused.
        auto [p2, ec2] = std::from_chars(token.data(), end, d, std::chars_format::general);
        if (p2 != end || !(ec2 == std::errc() || ec2 == std::errc::result_out_of_range))
            return false;
        if (ec2 == std::errc() && std::fabs(d) < 1.0) {
            value = static_cast<float>(d);
            return true;
        }
        return false;
    }
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

template <typename Int> bool toInt(const Number& n, Int& v) {
    constexpr auto lo = std::numeric_limits<Int>::min();
    constexpr auto hi = std::numeric_limits<Int>::max();
    if (n.integral) {
        if (n.i < lo || n.i > hi)
            return false;
        v = static_cast<Int>(n.i);
        return true;
    }
    double r = RoundHalfEven(n.d);
    // The range is tested before the cast, since casting a double outside it is undefined. Written
    // with "!" so that a NaN, which fails both comparisons, is refused too.
    if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi)))
        return false;
    v = static_cast<Int>(r);
    return true;
}

} // namespace

// ---------------------------------------------------------------- writer

void ItemWriter::number(std::int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters. A blank holds the place of the
    // sign: 5 is written as " 5 " and -5 as "-5 ".
    char buf[24];
    char* p = buf;
    if (v >= 0)
        *p++ = ' ';
    p = std::to_chars(p, buf + sizeof buf, v).ptr;
    m_out.append(buf, static_cast<std::size_t>(p - buf));
    m_out += " \r\n";
}

void ItemWriter::number(float v) {
    std::string s = FormatFloat(v, false);
    if (s[0] != '-')
        m_out += ' ';
    m_out += s;
    m_out += " \r\n";
}

// Unlike number, no blank on either side; "-32768" at six characters is the longest.
void ItemWriter::flag(std::int16_t v) {
    char buf[8];
    char* p = std::to_chars(buf, buf + sizeof buf, v).ptr;
    m_out.append(buf, static_cast<std::size_t>(p - buf));
    m_out += "\r\n";
}

// textView ends a quoted text at the next double quote and knows no escape, so none may remain
// inside.
void ItemWriter::text(std::string_view v) {
    m_out += '"';
    AppendReplacingQuotes(m_out, v);
    m_out += "\"\r\n";
}

void ItemWriter::code(std::string_view v) {
    std::string fitted = FitCode(v);
    std::replace(fitted.begin(), fitted.end(), '"', '\'');
    m_out += '"';
    m_out += fitted;
    m_out += "\"\r\n";
}

void ItemWriter::endOfRecord() {
    m_out += "\r\n";
}

// ---------------------------------------------------------------- reader

ItemReader::ItemReader(std::string_view data, bool skipBlankLines)
    : m_data(data), m_skipBlankLines(skipBlankLines) {}

// Sets m_hitEnd afresh for each item, which lets hitEnd() tell missing data from a bad value.
// Without m_skipBlankLines a line end stays in place, so an empty line gives an empty token, read
// as 0 by the number readers.
[[gnu::always_inline]] inline bool ItemReader::startItem() {
    const std::size_t n = m_data.size();
    if (m_skipBlankLines) {
        while (m_pos < n && (m_data[m_pos] == ' ' || isLineEnd(m_data[m_pos])))
            ++m_pos;
    } else {
        while (m_pos < n && m_data[m_pos] == ' ')
            ++m_pos;
    }
    m_hitEnd = m_pos >= n;
    return !m_hitEnd;
}

[[gnu::always_inline]] inline std::string_view ItemReader::takeToken() {
    const std::size_t start = m_pos;
    const std::size_t n = m_data.size();
    while (m_pos < n) {
        char c = m_data[m_pos];
        if (c == ' ' || c == ',' || isLineEnd(c))
            break;
        ++m_pos;
    }
    return m_data.substr(start, m_pos - start);
}

// Whatever follows the item on its line is dropped: "12,34" gives 12 and the 34 is lost. CR LF, CR
// or LF ends the line.
[[gnu::always_inline]] inline void ItemReader::skipRestOfLine() {
    const std::size_t n = m_data.size();
    // The written forms end in " \r\n" or "\r\n".
    if (m_pos + 1 < n && m_data[m_pos] == '\r' && m_data[m_pos + 1] == '\n') {
        m_pos += 2;
        return;
    }
    if (m_pos + 2 < n && m_data[m_pos] == ' ' && m_data[m_pos + 1] == '\r' &&
        m_data[m_pos + 2] == '\n') {
        m_pos += 3;
        return;
    }
    while (m_pos < n && !isLineEnd(m_data[m_pos]))
        ++m_pos;
    if (m_pos < n && m_data[m_pos] == '\r')
        ++m_pos;
    if (m_pos < n && m_data[m_pos] == '\n')
        ++m_pos;
}

[[gnu::always_inline]] inline bool ItemReader::numberToken(std::string_view& token) {
    if (!startItem())
        return false;
    token = takeToken();
    skipRestOfLine();
    return true;
}

[[gnu::always_inline]] inline bool ItemReader::integerItem(Number& n) {
    if (!startItem())
        return false;
    // The written form " 123 \r\n" in one pass; anything else goes the
    // general way.
    const char* p = m_data.data() + m_pos;
    const char* end = m_data.data() + m_data.size();
    const char* q = p + (*p == '-' ? 1 : 0);
    const char* digits = q;
    std::int64_t v = 0;
    // Stops after 15 digits; a sixteenth then fails the test below and sends the token to
    // parseNumber, with m_pos not yet moved.
    while (q < end && q - digits < 15 && *q >= '0' && *q <= '9')
        v = v * 10 + (*q++ - '0');
    if (q > digits && (q == end || *q == ' ' || *q == ',' || isLineEnd(*q))) {
        n = Number{};
        n.i = *p == '-' ? -v : v;
        m_pos = static_cast<std::size_t>(q - m_data.data());
        skipRestOfLine();
        return true;
    }
    std::string_view token = takeToken();
    skipRestOfLine();
    return parseNumber(token, n);
}

bool ItemReader::readInt16(std::int16_t& v) {
    Number n;
    return integerItem(n) && toInt(n, v);
}

bool ItemReader::readInt32(std::int32_t& v) {
    Number n;
    return integerItem(n) && toInt(n, v);
}

bool ItemReader::readFloat(float& v) {
    std::string_view token;
    // parseFloat can store a value and still fail, as for "1.5x", so v is set only after success.
    float f = 0;
    if (!numberToken(token) || !parseFloat(token, f))
        return false;
    v = f;
    return true;
}

// Gives a view into m_data, without copying. Only a quoted text can hold commas and line ends; an
// unquoted one stops there and keeps its trailing blanks.
[[gnu::always_inline]] inline bool ItemReader::textView(std::string_view& text) {
    if (!startItem())
        return false;
    const std::size_t n = m_data.size();
    if (m_data[m_pos] == '"') {
        const std::size_t start = m_pos + 1;
        const void* q = start < n ? std::memchr(m_data.data() + start, '"', n - start) : nullptr;
        if (!q) {
            // The closing quote is missing: the item runs past the end.
            m_pos = n;
            m_hitEnd = true;
            return false;
        }
        const std::size_t close =
            static_cast<std::size_t>(static_cast<const char*>(q) - m_data.data());
        text = m_data.substr(start, close - start);
        m_pos = close + 1;
    } else {
        const std::size_t start = m_pos;
        while (m_pos < n && m_data[m_pos] != ',' && !isLineEnd(m_data[m_pos]))
            ++m_pos;
        text = m_data.substr(start, m_pos - start);
    }
    skipRestOfLine();
    return true;
}

bool ItemReader::readText(std::string& v) {
    std::string_view text;
    if (!textView(text))
        return false;
    // Resize and copy reuse the buffer without the aliasing checks of assign.
    v.resize(text.size());
    if (!text.empty())
        std::memcpy(v.data(), text.data(), text.size());
    return true;
}

bool ItemReader::readCode(std::string& v) {
    std::string_view text;
    if (!textView(text))
        return false;
    // Shorter codes are filled with blanks, so v has CodeLength bytes after each successful read.
    v.assign(text.substr(0, CodeCut(text)));
    v.resize(CodeLength, ' ');
    return true;
}

// Moves past blanks and may set m_hitEnd, but leaves the item itself for the next read.
bool ItemReader::peekQuotedText() {
    return startItem() && m_data[m_pos] == '"';
}

// The empty line gives an empty token, which parseNumber takes as 0; a line with a number passes
// too, but a word fails.
bool ItemReader::readEndOfRecord() {
    std::string_view token;
    Number n;
    return numberToken(token) && parseNumber(token, n);
}

} // namespace mimosa::model
