#include "model/ItemIO.h"

#include "model/BukkenRecord.h"
#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace mimosa::model {

namespace {

// CP932 right double quotation mark; a 0x22 can never be a trail byte, so the
// replacement cannot split a character.
constexpr std::string_view RightDoubleQuote = "\x81\x68";

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The value of a number token, or false when it is not a number. An empty
// token is 0.
bool parseNumber(std::string_view token, double& value) {
    if (token.empty()) {
        value = 0;
        return true;
    }
    // Plain integers are by far the most common; read them without the
    // general conversion.
    std::size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    if (i < token.size() && token.size() - i <= 15) {
        std::int64_t n = 0;
        std::size_t j = i;
        for (; j < token.size() && token[j] >= '0' && token[j] <= '9'; ++j)
            n = n * 10 + (token[j] - '0');
        if (j == token.size()) {
            value = static_cast<double>(token[0] == '-' ? -n : n);
            return true;
        }
    }
    if (token[0] == '+')
        token.remove_prefix(1);
    if (token.empty() || token[0] == '+')
        return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool parseFloat(std::string_view token, float& value) {
    if (token.empty()) {
        value = 0;
        return true;
    }
    if (token[0] == '+')
        token.remove_prefix(1);
    if (token.empty() || token[0] == '+')
        return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large does not fit.
        double d = 0;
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

template <typename Int> bool toInt(double d, Int& v) {
    double r = RoundHalfEven(d);
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          r <= static_cast<double>(std::numeric_limits<Int>::max())))
        return false;
    v = static_cast<Int>(r);
    return true;
}

} // namespace

// ---------------------------------------------------------------- writer

void ItemWriter::number(std::int64_t v) {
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

void ItemWriter::flag(std::int16_t v) {
    char buf[8];
    char* p = std::to_chars(buf, buf + sizeof buf, v).ptr;
    m_out.append(buf, static_cast<std::size_t>(p - buf));
    m_out += "\r\n";
}

void ItemWriter::text(std::string_view v) {
    m_out += '"';
    for (std::size_t q; (q = v.find('"')) != std::string_view::npos;) {
        m_out.append(v.substr(0, q));
        m_out += RightDoubleQuote;
        v.remove_prefix(q + 1);
    }
    m_out.append(v);
    m_out += "\"\r\n";
}

void ItemWriter::endOfRecord() {
    m_out += "\r\n";
}

// ---------------------------------------------------------------- reader

ItemReader::ItemReader(std::string_view data, bool skipBlankLines)
    : m_data(data), m_skipBlankLines(skipBlankLines) {}

bool ItemReader::startItem() {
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

std::string_view ItemReader::takeToken() {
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

void ItemReader::skipRestOfLine() {
    const std::size_t n = m_data.size();
    while (m_pos < n && !isLineEnd(m_data[m_pos]))
        ++m_pos;
    if (m_pos < n && m_data[m_pos] == '\r')
        ++m_pos;
    if (m_pos < n && m_data[m_pos] == '\n')
        ++m_pos;
}

bool ItemReader::numberToken(std::string_view& token) {
    if (!startItem())
        return false;
    token = takeToken();
    skipRestOfLine();
    return true;
}

bool ItemReader::readInt16(std::int16_t& v) {
    std::string_view token;
    double d = 0;
    return numberToken(token) && parseNumber(token, d) && toInt(d, v);
}

bool ItemReader::readInt32(std::int32_t& v) {
    std::string_view token;
    double d = 0;
    return numberToken(token) && parseNumber(token, d) && toInt(d, v);
}

bool ItemReader::readFloat(float& v) {
    std::string_view token;
    float f = 0;
    if (!numberToken(token) || !parseFloat(token, f))
        return false;
    v = f;
    return true;
}

bool ItemReader::textView(std::string_view& text) {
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
    v.assign(text);
    return true;
}

bool ItemReader::readCode(std::string& v) {
    std::string_view text;
    if (!textView(text))
        return false;
    v = FitCode(text);
    return true;
}

bool ItemReader::peekQuotedText() {
    return startItem() && m_data[m_pos] == '"';
}

bool ItemReader::readEndOfRecord() {
    std::string_view token;
    double d = 0;
    return numberToken(token) && parseNumber(token, d);
}

} // namespace mimosa::model
