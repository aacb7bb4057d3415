#include "model/Cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace mimosa::model::cp932 {
namespace {

// One iconv descriptor per direction, opened on first use. The program is
// single-threaded; tests that convert from several threads get their own.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one step; returns false at an unconvertible or invalid sequence,
    // leaving in/inLeft at it.
    bool run(const char*& in, std::size_t& inLeft, std::string& out) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char buf[512];
            char* o = buf;
            std::size_t oLeft = sizeof buf;
            std::size_t r = iconv(m_cd, const_cast<char**>(&in), &inLeft, &o, &oLeft);
            out.append(buf, static_cast<std::size_t>(o - buf));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG)
                    continue;
                return false;
            }
        }
        return true;
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

private:
    iconv_t m_cd;
};

Converter& toCp932() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& fromCp932() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

// Length of the UTF-8 sequence starting with b (1 for a stray byte).
std::size_t utf8Length(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    return 1;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::size_t charCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i))
        ++n;
    return n;
}

std::string fromUtf8(std::string_view utf8, bool* replaced) {
    if (replaced)
        *replaced = false;
    if (isAscii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (!toCp932().run(in, left, out)) {
        if (replaced)
            *replaced = true;
        out += "\x81\x48"; // ？
        // Skip the character, or only the stray byte of a broken sequence.
        std::size_t len = std::min(left, utf8Length(static_cast<unsigned char>(*in)));
        std::size_t skip = 1;
        while (skip < len && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
            ++skip;
        in += skip;
        left -= skip;
    }
    return out;
}

std::string toUtf8(std::string_view cp932, bool* valid) {
    if (valid)
        *valid = true;
    if (isAscii(cp932))
        return std::string(cp932);
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    const char* in = cp932.data();
    std::size_t left = cp932.size();
    while (!fromCp932().run(in, left, out)) {
        if (valid)
            *valid = false;
        out += "\xEF\xBF\xBD";
        // A lead byte takes its trail byte with it only when that byte can
        // be one; otherwise the next character is left to convert.
        std::size_t skip = 1;
        if (left >= 2 && isLeadByte(static_cast<unsigned char>(in[0])) &&
            isTrailByte(static_cast<unsigned char>(in[1])))
            skip = 2;
        in += skip;
        left -= skip;
    }
    return out;
}

} // namespace mimosa::model::cp932
