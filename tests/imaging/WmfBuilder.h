/*
 * Encodes Windows metafile records as bytes and wraps them in file headers. The record calls
 * append to one string and return the builder, so they chain in drawing order; bytes() comes last,
 * because the sizes and checksum it writes depend on all that went before. Object slots are not
 * tracked here: the test itself counts pens, brushes and fonts in creation order and passes those
 * numbers to select() and remove().
 */
#pragma once
// Builds metafiles record by record, so a test can show one trap at a time.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace mimosa::test {

class WmfBuilder {
public:
    // A placeable file whose frame is (0, 0, width, height) and whose window
    // is the same, so one logical unit is one pixel when rendered at that size.
    static WmfBuilder Placeable(int width, int height, std::uint16_t objects = 8) {
        WmfBuilder b;
        b.m_placeable = true;
        b.m_frame[2] = std::int16_t(width);
        b.m_frame[3] = std::int16_t(height);
        b.m_objects = objects;
        b.words(0x020B, {0, 0});
        // Record parameters are stored last first, so height precedes width here, as b, r, t, l do
        // in rectangle().
        b.words(0x020C, {height, width});
        return b;
    }
    // A standard file (no placeable header) with the given window.
    static WmfBuilder Standard(int width, int height, std::uint16_t objects = 8) {
        WmfBuilder b;
        b.m_objects = objects;
        b.words(0x020B, {0, 0});
        b.words(0x020C, {height, width});
        return b;
    }

    // A record of 16-bit words followed by raw bytes (padded to a word).
    WmfBuilder& words(std::uint16_t function, std::initializer_list<int> ws,
                      const std::string& raw = {}) {
        std::string body;
        for (int w : ws)
            put16(body, std::uint16_t(w));
        body += raw;
        // Record sizes are counted in 16-bit words, so an odd byte would put the next record out
        // of step.
        if (body.size() % 2)
            body += '\0';
        std::string rec;
        // The size includes its own two words and the function word: rectangle() has 4 parameter
        // words, giving 3 + 8 / 2 = 7.
        put32(rec, std::uint32_t(3 + body.size() / 2));
        put16(rec, function);
        m_records += rec + body;
        return *this;
    }
    // Bytes appended as they are (a record with a wrong size, a cut record).
    WmfBuilder& rawBytes(const std::string& bytes) {
        // No padding or size is added, so an odd number of bytes shifts whatever is appended later
        // off its word boundary.
        m_records += bytes;
        return *this;
    }

    static std::string color(int r, int g, int b) {
        return std::string{char(r), char(g), char(b), '\0'};
    }
    WmfBuilder& pen(int style, int width, int r, int g, int b) {
        return words(0x02FA, {style, width, 0}, color(r, g, b));
    }
    WmfBuilder& solidBrush(int r, int g, int b) {
        // The explicit length 2 keeps the zero bytes of the hatch field; the bare literal would
        // convert to an empty string.
        return words(0x02FC, {0}, color(r, g, b) + std::string("\0\0", 2));
    }
    WmfBuilder& nullBrush() { return words(0x02FC, {1}, color(0, 0, 0) + std::string("\0\0", 2)); }
    // Style 5 is PS_NULL, no outline. The pen still takes an object slot and must be selected to
    // have an effect.
    WmfBuilder& nullPen() { return pen(5, 0, 0, 0, 0); }
    WmfBuilder& select(int slot) { return words(0x012D, {slot}); }
    WmfBuilder& remove(int slot) { return words(0x01F0, {slot}); }
    WmfBuilder& saveDc() { return words(0x001E, {}); }
    WmfBuilder& restoreDc(int n) { return words(0x0127, {n}); }
    WmfBuilder& rectangle(int l, int t, int r, int b) { return words(0x041B, {b, r, t, l}); }
    WmfBuilder& intersectClip(int l, int t, int r, int b) { return words(0x0416, {b, r, t, l}); }
    WmfBuilder& excludeClip(int l, int t, int r, int b) { return words(0x0415, {b, r, t, l}); }
    WmfBuilder& textColor(int r, int g, int b) { return words(0x0209, {}, color(r, g, b)); }
    WmfBuilder& bkMode(int mode) { return words(0x0102, {mode}); }
    WmfBuilder& textAlign(int align) { return words(0x012E, {align}); }
    WmfBuilder& font(int height, int charset, const std::string& face, int weight = 400) {
        std::string raw{char(0), char(0), char(0), char(charset), 0, 0, 0, 0};
        raw += face;
        // The face field is filled up to 32 bytes. A longer name must not be passed, as the
        // unsigned subtraction would wrap.
        raw += std::string(32 - face.size(), '\0');
        return words(0x02FB, {height, 0, 0, 0, weight}, raw);
    }
    WmfBuilder& textOut(int x, int y, const std::string& bytes) {
        std::string raw = bytes;
        // Padding must come before the coordinates; words() would add it after them. The count
        // stays unpadded: "H" gives count 1, two text bytes, then y and x.
        if (raw.size() % 2)
            raw += '\0';
        std::string tail;
        put16(tail, std::uint16_t(y));
        put16(tail, std::uint16_t(x));
        return words(0x0521, {int(bytes.size())}, raw + tail);
    }
    WmfBuilder& polygon(std::initializer_list<std::pair<int, int>> pts) {
        std::string raw;
        for (auto [x, y] : pts) {
            put16(raw, std::uint16_t(x));
            put16(raw, std::uint16_t(y));
        }
        return words(0x0324, {int(pts.size())}, raw);
    }
    // STRETCHDIB of a whole packed DIB into (x, y, w, h).
    WmfBuilder& stretchDib(int x, int y, int w, int h, int srcW, int srcH, const std::string& dib) {
        // The raster operation goes low word first: 0x0020, 0x00CC is 0x00CC0020, SRCCOPY.
        return words(0x0F43, {0x0020, 0x00CC, 0, srcH, srcW, 0, 0, h, w, y, x}, dib);
    }

    // A packed DIB: BITMAPINFOHEADER, colour table (0x00RRGGBB entries) and
    // rows as given (already in file order and padded).
    static std::string Dib(int width, int height, int bpp, const std::vector<std::uint32_t>& table,
                           const std::string& rows) {
        std::string d;
        put32(d, 40);
        put32(d, std::uint32_t(width));
        // A negative height marks rows stored top-down; -2 is written as 0xFFFFFFFE.
        put32(d, std::uint32_t(height));
        put16(d, 1);
        put16(d, std::uint16_t(bpp));
        put32(d, 0);
        put32(d, std::uint32_t(rows.size()));
        put32(d, 0);
        put32(d, 0);
        put32(d, std::uint32_t(table.size()));
        put32(d, 0);
        for (std::uint32_t c : table) {
            d += char(c & 0xFF);
            d += char((c >> 8) & 0xFF);
            d += char((c >> 16) & 0xFF);
            d += '\0';
        }
        return d + rows;
    }

    std::string bytes(bool withEof = true) const {
        // Working on a copy leaves m_records without an end record, so bytes() can be called again
        // or the chain continued.
        std::string body = m_records;
        if (withEof) {
            put32(body, 3);
            put16(body, 0);
        }
        std::string out;
        if (m_placeable) {
            std::string p;
            put32(p, 0x9AC6CDD7);
            put16(p, 0);
            for (std::int16_t v : m_frame)
                put16(p, std::uint16_t(v));
            put16(p, 1440);
            put32(p, 0);
            // The checksum is the XOR of the ten words before it; with it the placeable header is
            // 22 bytes long.
            std::uint16_t sum = 0;
            for (std::size_t i = 0; i < p.size(); i += 2)
                sum ^= std::uint16_t(std::uint8_t(p[i]) | (std::uint8_t(p[i + 1]) << 8));
            // XOR with a nonzero constant guarantees a value different from the right one.
            put16(p, m_badChecksum ? std::uint16_t(sum ^ 0x1234) : sum);
            out += p;
        }
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        // The file size in words leaves out the placeable header: with only the end record it is 9
        // + 3 = 12.
        put32(out, std::uint32_t(9 + body.size() / 2));
        put16(out, m_objects);
        put32(out, 0);
        put16(out, 0);
        return out + body;
    }
    WmfBuilder& badChecksum() {
        m_badChecksum = true;
        return *this;
    }

    static void put16(std::string& s, std::uint16_t v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    }
    // Low word first, and low byte first within it, whatever the byte order of the host.
    static void put32(std::string& s, std::uint32_t v) {
        put16(s, std::uint16_t(v & 0xFFFF));
        put16(s, std::uint16_t(v >> 16));
    }

private:
    bool m_placeable = false;
    bool m_badChecksum = false;
    // Left, top, right, bottom; written only when m_placeable is set.
    std::int16_t m_frame[4] = {0, 0, 0, 0};
    std::uint16_t m_objects = 8;
    std::string m_records;
};

} // namespace mimosa::test
