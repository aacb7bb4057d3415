/*
 * Turns the bytes of a Windows metafile into a list of typed records, and works out from them the
 * rectangle the picture covers and the text behind its strings and font names. Parse checks the
 * headers, then walks the records by their size fields and hands the parameters of each to Decode
 * through a Cursor confined to that record. Decode appends a record only when it returns Ok; a
 * record that fails is counted and the walk goes on with the next one. Bitmaps are expanded to
 * 32-bit pixels during this pass, while text stays raw bytes until DecodeText is called with a
 * font's character set.
 */
#include "imaging/WmfParser.h"

#include "model/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <climits>

namespace mimosa::imaging::wmf {

namespace {

// Record function numbers.
enum : std::uint16_t {
    // The trailing underscore avoids EOF, which is a macro of the C standard library.
    EOF_ = 0x0000,
    SETBKCOLOR = 0x0201,
    SETBKMODE = 0x0102,
    SETMAPMODE = 0x0103,
    SETROP2 = 0x0104,
    SETPOLYFILLMODE = 0x0106,
    SETTEXTCOLOR = 0x0209,
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    SETVIEWPORTORG = 0x020D,
    SETVIEWPORTEXT = 0x020E,
    OFFSETWINDOWORG = 0x020F,
    SCALEWINDOWEXT = 0x0410,
    OFFSETVIEWPORTORG = 0x0211,
    SCALEVIEWPORTEXT = 0x0412,
    LINETO = 0x0213,
    MOVETO = 0x0214,
    EXCLUDECLIPRECT = 0x0415,
    INTERSECTCLIPRECT = 0x0416,
    ARC = 0x0817,
    ELLIPSE = 0x0418,
    PIE = 0x081A,
    RECTANGLE = 0x041B,
    ROUNDRECT = 0x061C,
    PATBLT = 0x061D,
    SAVEDC = 0x001E,
    SETPIXEL = 0x041F,
    TEXTOUT = 0x0521,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    RESTOREDC = 0x0127,
    SELECTOBJECT = 0x012D,
    SETTEXTALIGN = 0x012E,
    CHORD = 0x0830,
    EXTTEXTOUT = 0x0A32,
    POLYPOLYGON = 0x0538,
    DIBBITBLT = 0x0940,
    DIBSTRETCHBLT = 0x0B41,
    DIBCREATEPATTERNBRUSH = 0x0142,
    STRETCHDIB = 0x0F43,
    DELETEOBJECT = 0x01F0,
    CREATEPALETTE = 0x00F7,
    CREATEPATTERNBRUSH = 0x01F9,
    CREATEPENINDIRECT = 0x02FA,
    CREATEFONTINDIRECT = 0x02FB,
    CREATEBRUSHINDIRECT = 0x02FC,
    CREATEREGION = 0x06FF,
};

// Bounds-checked little-endian reading of one record's parameters. Any read
// past the end sets ok to false and yields zeros.
class Cursor {
public:
    Cursor(const std::uint8_t* p, std::size_t n) : m_p(p), m_n(n) {}
    // Failure is sticky: after one failed read the later ones fail too, so a caller can read a
    // whole run of fields and check once at the end.
    bool ok() const { return m_ok; }
    // m_pos never passes m_n, so the subtraction cannot wrap.
    std::size_t left() const { return m_n - m_pos; }
    const std::uint8_t* here() const { return m_p + m_pos; }

    std::uint8_t u8() {
        if (!need(1))
            return 0;
        return m_p[m_pos++];
    }
    std::uint16_t u16() {
        if (!need(2))
            return 0;
        // Built byte by byte, so neither the alignment of the data nor the byte order of the host
        // matters: 0x34 0x12 gives 0x1234.
        std::uint16_t v = std::uint16_t(m_p[m_pos] | (m_p[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    // Low word first. If only two bytes are left, the low half is still returned and ok turns
    // false, so the value means nothing until ok has been checked.
    std::uint32_t u32() {
        std::uint32_t lo = u16();
        std::uint32_t hi = u16();
        return lo | (hi << 16);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    Color color() {
        Color c;
        c.r = u8();
        c.g = u8();
        c.b = u8();
        // A stored colour takes four bytes; the last is not kept but has to be consumed, or the
        // next field would start one byte early.
        u8();
        return c;
    }
    Point point() { // stored x, y
        Point p;
        p.x = i16();
        p.y = i16();
        return p;
    }
    Point reversedPoint() { // stored y, x
        Point p;
        p.y = i16();
        p.x = i16();
        return p;
    }
    Rect reversedRect() { // stored bottom, right, top, left
        Rect r;
        r.bottom = i16();
        r.right = i16();
        r.top = i16();
        r.left = i16();
        return r;
    }
    Rect rect() { // stored left, top, right, bottom
        Rect r;
        r.left = i16();
        r.top = i16();
        r.right = i16();
        r.bottom = i16();
        return r;
    }
    // The length is checked before the string is built, so a count larger than the record costs no
    // allocation.
    std::string bytes(std::size_t n) {
        if (!need(n))
            return {};
        std::string s(reinterpret_cast<const char*>(m_p + m_pos), n);
        m_pos += n;
        return s;
    }
    void skip(std::size_t n) {
        if (need(n))
            m_pos += n;
    }
    // Written as a comparison with the remaining bytes because m_pos + n could overflow for a huge
    // n. The call itself records the failure, which Points relies on.
    bool need(std::size_t n) {
        if (!m_ok || n > m_n - m_pos) {
            m_ok = false;
            return false;
        }
        return true;
    }

private:
    // Not owned: the bytes have to outlive the cursor.
    const std::uint8_t* m_p;
    std::size_t m_n;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// Parse discards the record for both failures and uses the difference only to choose its counter:
// Malformed raises dropped, Unsupported raises skipped.
enum class Outcome { Ok, Malformed, Unsupported };

// Largest bitmap we decode, in pixels (a full-page scan at 300 dpi fits).
constexpr std::uint64_t MaxDibPixels = std::uint64_t(1) << 25;

// Number of zero bits below the lowest set bit: 0x7C00 gives 10. The test for a zero mask keeps
// the loop from running forever, and the result is then 0.
std::uint32_t MaskShift(std::uint32_t mask) {
    std::uint32_t s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Scales one masked channel to 0..255 with rounding. With mask 0x7C00 and a field of 16, m is 31
// and the result is (16 * 255 + 15) / 31 = 132. The product is 64 bits wide because a mask may
// cover up to 32 bits.
std::uint8_t MaskValue(std::uint32_t v, std::uint32_t mask) {
    if (!mask)
        return 0;
    std::uint32_t s = MaskShift(mask);
    std::uint32_t m = mask >> s;
    std::uint32_t x = (v & mask) >> s;
    return static_cast<std::uint8_t>((std::uint64_t(x) * 255 + m / 2) / m);
}

// A packed DIB (header, colour table, bits) filling the rest of the cursor.
Outcome DecodeDib(Cursor& c, std::uint16_t colorUsage, Dib& out) {
    std::uint32_t headerSize = c.u32();
    if (!c.ok())
        return Outcome::Malformed;
    // Wider than the stored fields, so that negating the lowest 32-bit height and multiplying the
    // two sides cannot overflow.
    std::int64_t width = 0, height = 0;
    std::uint16_t bpp = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    bool core = false;
    // The first field is the header's own size and decides the layout: 12 is the core header with
    // 16-bit sides, 40 or more the info header, and other values are refused.
    if (headerSize == 12) {
        core = true;
        width = c.u16();
        height = c.u16(); // unsigned: a core header is always bottom-up
        c.u16();          // planes
        bpp = c.u16();
    } else if (headerSize >= 40) {
        width = c.i32();
        height = c.i32();
        c.u16();
        bpp = c.u16();
        compression = c.u32();
        c.u32(); // image size
        c.u32();
        c.u32();
        colorsUsed = c.u32();
        c.u32();
        if (headerSize > 40) {
            // V4/V5 headers carry the masks inside.
            if (headerSize >= 52) {
                masks[0] = c.u32();
                masks[1] = c.u32();
                masks[2] = c.u32();
                // Passes over the rest of a longer header so that the cursor stands at the colour
                // table; a 108-byte header leaves 56 bytes to skip.
                c.skip(headerSize - 52);
            } else {
                c.skip(headerSize - 40);
            }
        } else if (compression == 3) {
            // With a plain 40-byte header the three masks follow it and come before the colour
            // table.
            masks[0] = c.u32();
            masks[1] = c.u32();
            masks[2] = c.u32();
        }
    } else {
        return Outcome::Malformed;
    }
    if (!c.ok())
        return Outcome::Malformed;
    // A negative height marks rows stored from the top down; its magnitude is the real height.
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0)
        return Outcome::Malformed;
    // Tested before the pixels are allocated. At the limit of 2^25 pixels the decoded bitmap takes
    // 128 MiB.
    if (std::uint64_t(width) * std::uint64_t(height) > MaxDibPixels)
        return Outcome::Unsupported;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Outcome::Malformed;
    // Only uncompressed data (0) and explicit channel masks (3) at 16 or 32 bits are decoded.
    // Run-length and other encodings count as well-formed but not drawn.
    if (compression != 0 && !(compression == 3 && (bpp == 16 || bpp == 32)))
        return Outcome::Unsupported;
    // Uncompressed 16-bit pixels are five bits per channel by definition, so this replaces
    // whatever masks a longer header carried.
    if (compression == 0 && bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }

    std::vector<std::uint32_t> table;
    std::uint64_t tableCount = colorsUsed;
    // For indexed bitmaps a count of zero stands for a full table, 16 entries at 4 bits. Other
    // counts are used as stored, even above the full size, because the pixel bits begin after the
    // last stored entry.
    if (bpp <= 8 && (tableCount == 0 || tableCount > (1u << bpp)))
        tableCount = tableCount == 0 ? (1u << bpp) : tableCount;
    if (tableCount > 0) {
        // Bytes per entry: a 16-bit palette index, a three-byte colour after a core header, or
        // else a colour with a fourth, unused byte.
        std::uint64_t entry = colorUsage == 1 ? 2 : (core ? 3 : 4);
        // Comes before the reserve below, so a false count is refused instead of allocating memory
        // for it.
        if (tableCount * entry > c.left())
            return Outcome::Malformed;
        if (bpp <= 8) {
            table.reserve(std::size_t(tableCount));
            for (std::uint64_t i = 0; i < tableCount; ++i) {
                if (colorUsage == 1) {
                    // Palette indices: without the palette, a grey ramp.
                    std::uint16_t idx = c.u16();
                    // Spreads the index over the grey range: at 4 bits, index 5 gives 5 * 255 / 15
                    // = 85. An index above the ramp, such as 20, is cut to 255 on the next line.
                    std::uint32_t g = (idx * 255u) / ((1u << bpp) - 1 ? (1u << bpp) - 1 : 1);
                    g = std::min<std::uint32_t>(g, 255);
                    table.push_back(0xFF000000u | (g << 16) | (g << 8) | g);
                } else {
                    // Entries are stored blue first. Separate declarators are evaluated from left
                    // to right, which fixes the order of the three reads.
                    std::uint32_t b = c.u8(), g = c.u8(), r = c.u8();
                    if (!core)
                        c.u8();
                    table.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
                }
            }
        } else {
            // Bitmaps deeper than 8 bits hold their colours in the pixels, so a table here is only
            // stepped over to reach the bits.
            c.skip(std::size_t(tableCount * entry));
        }
    }
    if (!c.ok())
        return Outcome::Malformed;

    // Stored rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, which
    // become 4 words or 16 bytes.
    const std::uint64_t rowBytes = ((std::uint64_t(width) * bpp + 31) / 32) * 4;
    // The loops below read through a raw pointer and not through the cursor, so this one check is
    // what keeps them inside the record.
    if (rowBytes * std::uint64_t(height) > c.left())
        return Outcome::Malformed;

    // The output is first touched here, after the last check that can fail, so a caller's bitmap
    // is unchanged when decoding does not succeed.
    out.width = int(width);
    out.height = int(height);
    out.bottomUp = !topDown;
    out.pixels.assign(std::size_t(width * height), 0xFF000000u);
    const std::uint8_t* bits = c.here();
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* src = bits + rowBytes * std::uint64_t(row);
        // Bottom-up bitmaps are flipped while copying: with a height of 3, stored row 0 goes to
        // row 2.
        std::int64_t destRow = topDown ? row : height - 1 - row;
        std::uint32_t* dst = out.pixels.data() + destRow * width;
        for (std::int64_t x = 0; x < width; ++x) {
            std::uint32_t px = 0xFF000000u;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                std::uint64_t bit = std::uint64_t(x) * bpp;
                std::uint32_t v = src[bit / 8];
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 0 shifts
                // by 4 and takes the high half, x = 1 shifts by 0 and takes the low half.
                v = (v >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // The table can be shorter than the range of v, so an index beyond it becomes
                // opaque black.
                px = v < table.size() ? table[v] : 0xFF000000u;
                break;
            }
            case 16: {
                std::uint32_t v = src[x * 2] | (src[x * 2 + 1] << 8);
                px = 0xFF000000u | (std::uint32_t(MaskValue(v, masks[0])) << 16) |
                     (std::uint32_t(MaskValue(v, masks[1])) << 8) | MaskValue(v, masks[2]);
                break;
            }
            case 24:
                px = 0xFF000000u | (std::uint32_t(src[x * 3 + 2]) << 16) |
                     (std::uint32_t(src[x * 3 + 1]) << 8) | src[x * 3];
                break;
            case 32: {
                std::uint32_t v = src[x * 4] | (src[x * 4 + 1] << 8) | (src[x * 4 + 2] << 16) |
                                  (std::uint32_t(src[x * 4 + 3]) << 24);
                // Without masks the fourth byte is ignored and the pixel is made opaque.
                if (compression == 3)
                    px = 0xFF000000u | (std::uint32_t(MaskValue(v, masks[0])) << 16) |
                         (std::uint32_t(MaskValue(v, masks[1])) << 8) | MaskValue(v, masks[2]);
                else
                    px = 0xFF000000u | (v & 0x00FFFFFFu);
                break;
            }
            }
            dst[x] = px;
        }
    }
    return Outcome::Ok;
}

// Reads n points of four bytes each. When they do not fit, it marks the cursor as failed through
// need and returns an empty list, so that the caller's done reports the record as malformed.
std::vector<Point> Points(Cursor& c, std::size_t n) {
    std::vector<Point> pts;
    if (n * 4 > c.left()) {
        c.need(n * 4);
        return pts;
    }
    pts.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        pts.push_back(c.point());
    return pts;
}

// Decodes one record's parameters. Unsupported: well-formed but not drawn.
Outcome Decode(std::uint16_t fn, Cursor& c, std::vector<Record>& out) {
    // The argument, with its reads from the cursor, is evaluated before the body runs, so this
    // single check covers the fields read for the record.
    auto done = [&](Record r) {
        if (!c.ok())
            return Outcome::Malformed;
        out.push_back(std::move(r));
        return Outcome::Ok;
    };
    switch (fn) {
    case SETWINDOWORG:
        return done(SetWindowOrg{c.reversedPoint()});
    case SETWINDOWEXT:
        return done(SetWindowExt{c.reversedPoint()});
    case SETVIEWPORTORG:
        return done(SetViewportOrg{c.reversedPoint()});
    case SETVIEWPORTEXT:
        return done(SetViewportExt{c.reversedPoint()});
    case OFFSETWINDOWORG:
        return done(OffsetWindowOrg{c.reversedPoint()});
    case OFFSETVIEWPORTORG:
        return done(OffsetViewportOrg{c.reversedPoint()});
    case SCALEWINDOWEXT:
    case SCALEVIEWPORTEXT: {
        // Stored in the reverse of the order the structs use. Reading into named variables keeps
        // the reads in file order while the values are rearranged afterwards.
        std::int16_t yDenom = c.i16(), yNum = c.i16(), xDenom = c.i16(), xNum = c.i16();
        if (fn == SCALEWINDOWEXT)
            return done(ScaleWindowExt{xNum, xDenom, yNum, yDenom});
        return done(ScaleViewportExt{xNum, xDenom, yNum, yDenom});
    }
    case SETMAPMODE:
        return done(SetMapMode{c.u16()});
    case CREATEPENINDIRECT: {
        CreatePen p;
        p.style = c.u16();
        p.width = c.i16();
        c.i16(); // y of the width point, unused
        p.color = c.color();
        return done(p);
    }
    case CREATEBRUSHINDIRECT: {
        CreateBrush b;
        b.style = c.u16();
        b.color = c.color();
        b.hatch = c.u16();
        return done(b);
    }
    case DIBCREATEPATTERNBRUSH: {
        CreateBrush b;
        std::uint16_t style = c.u16();
        std::uint16_t usage = c.u16();
        if (!c.ok())
            return Outcome::Malformed;
        // Whatever style was stored, the brush leaves here as a pattern brush with a grey colour;
        // the pattern is filled in only if its bitmap decodes.
        b.style = 5;
        b.color = Color{128, 128, 128};
        if (style != 3) { // 3: an old device bitmap, drawn grey
            Dib dib;
            Outcome o = DecodeDib(c, usage, dib);
            if (o == Outcome::Ok)
                b.pattern = std::move(dib);
        }
        // Pushed directly and not through done: a bitmap that failed may have left the cursor in
        // its failed state, and the brush is still wanted as a grey fill.
        out.push_back(std::move(b));
        return Outcome::Ok;
    }
    case CREATEFONTINDIRECT: {
        CreateFont f;
        f.height = c.i16();
        f.width = c.i16();
        f.escapement = c.i16();
        f.orientation = c.i16();
        f.weight = c.i16();
        f.italic = c.u8() != 0;
        f.underline = c.u8() != 0;
        f.strikeOut = c.u8() != 0;
        f.charset = c.u8();
        // Three font fields that are not kept, read only to reach pitchAndFamily.
        c.u8();
        c.u8();
        c.u8();
        f.pitchAndFamily = c.u8();
        if (!c.ok())
            return Outcome::Malformed;
        // The face field has at most 32 bytes, but a record may end sooner, so what is left is
        // taken.
        std::size_t n = std::min<std::size_t>(c.left(), 32);
        std::string face = c.bytes(n);
        // find returns npos when there is no NUL, and min then keeps the full length. A name
        // stored as "Arial", a NUL and stray bytes is cut to 5.
        face.resize(std::min(face.find('\0'), face.size()));
        f.face = std::move(face);
        return done(f);
    }
    case CREATEPALETTE:
    case CREATEPATTERNBRUSH:
    case CREATEREGION:
        // No parameters are read; the record exists only to hold its place in the object table.
        out.push_back(CreateOtherObject{fn});
        return Outcome::Ok;
    case SELECTOBJECT:
        return done(SelectObject{c.u16()});
    case DELETEOBJECT:
        return done(DeleteObject{c.u16()});
    case SETBKMODE:
        return done(SetBkMode{c.u16()});
    case SETBKCOLOR:
        return done(SetBkColor{c.color()});
    case SETTEXTCOLOR:
        return done(SetTextColor{c.color()});
    case SETTEXTALIGN:
        return done(SetTextAlign{c.u16()});
    case SETPOLYFILLMODE:
        return done(SetPolyFillMode{c.u16()});
    case SETROP2:
        return done(SetRop2{c.u16()});
    case SAVEDC:
        return done(SaveDC{});
    case RESTOREDC:
        return done(RestoreDC{c.i16()});
    case INTERSECTCLIPRECT:
        return done(IntersectClipRect{c.reversedRect()});
    case EXCLUDECLIPRECT:
        return done(ExcludeClipRect{c.reversedRect()});
    case MOVETO:
        return done(MoveTo{c.reversedPoint()});
    case LINETO:
        return done(LineTo{c.reversedPoint()});
    case POLYGON:
    case POLYLINE: {
        std::uint16_t n = c.u16();
        std::vector<Point> pts = Points(c, n);
        if (fn == POLYGON)
            return done(Polygon{std::move(pts)});
        return done(Polyline{std::move(pts)});
    }
    case POLYPOLYGON: {
        std::uint16_t n = c.u16();
        // Each polygon has a two-byte point count, and all the counts come before the first point.
        // Checking their room first avoids allocating for a false n.
        if (std::size_t(n) * 2 > c.left())
            return Outcome::Malformed;
        std::vector<std::uint16_t> counts(n);
        std::size_t total = 0;
        for (auto& k : counts) {
            k = c.u16();
            total += k;
        }
        // The sum is checked once, so the calls to Points below cannot run short: counts of 3 and
        // 4 need 28 bytes.
        if (total * 4 > c.left())
            return Outcome::Malformed;
        PolyPolygon pp;
        pp.polygons.reserve(n);
        for (std::uint16_t k : counts)
            pp.polygons.push_back(Points(c, k));
        return done(std::move(pp));
    }
    case RECTANGLE:
        return done(Rectangle{c.reversedRect()});
    case ELLIPSE:
        return done(Ellipse{c.reversedRect()});
    case ROUNDRECT: {
        std::int16_t h = c.i16(), w = c.i16();
        Rect r = c.reversedRect();
        return done(RoundRect{r, w, h});
    }
    case ARC:
    case PIE:
    case CHORD: {
        // The end point is stored ahead of the start point, and the rectangle last; swapping the
        // two reads would draw the complementary arc.
        Point end = c.reversedPoint();
        Point start = c.reversedPoint();
        Rect r = c.reversedRect();
        ArcKind k = fn == ARC ? ArcKind::Arc : fn == PIE ? ArcKind::Pie : ArcKind::Chord;
        return done(Arc{k, r, start, end});
    }
    case SETPIXEL: {
        Color col = c.color();
        Point p = c.reversedPoint();
        return done(SetPixel{p, col});
    }
    case PATBLT: {
        std::uint32_t rop = c.u32();
        std::int16_t h = c.i16(), w = c.i16();
        Point p = c.reversedPoint();
        // Size becomes edges: x = 10 with w = 5 gives right = 15, which is exclusive. A negative
        // size puts right left of x.
        Rect r{p.x, p.y, std::int16_t(p.x + w), std::int16_t(p.y + h)};
        return done(PatBlt{rop, r});
    }
    case TEXTOUT: {
        TextOut t;
        std::uint16_t len = c.u16();
        t.text = c.bytes(len);
        // Text is padded to an even length. With 5 bytes of text, one pad byte must be passed over
        // before the position, which follows the text in this record.
        c.skip(len & 1);
        t.p = c.reversedPoint();
        return done(std::move(t));
    }
    case EXTTEXTOUT: {
        TextOut t;
        t.p = c.reversedPoint();
        std::uint16_t len = c.u16();
        t.options = c.u16();
        // The rectangle is stored only when one of these two flags is set; reading it otherwise
        // would eat the first eight bytes of the text.
        if (t.options & 0x0006) {
            t.hasRect = true;
            t.rect = c.rect();
        }
        t.text = c.bytes(len);
        if (!c.ok())
            return Outcome::Malformed;
        // Here the pad byte may be missing when the text ends the record, so its absence is not
        // treated as a failure.
        c.skip(std::min<std::size_t>(len & 1, c.left()));
        // The advances are optional and taken only as a complete set, two bytes for each byte of
        // text. For 3 bytes of text, fewer than 6 remaining bytes leave dx empty.
        if (c.left() >= std::size_t(len) * 2) {
            t.dx.reserve(len);
            for (std::uint16_t i = 0; i < len; ++i)
                t.dx.push_back(c.i16());
        }
        return done(std::move(t));
    }
    case STRETCHDIB: {
        Blit b;
        b.rop = c.u32();
        std::uint16_t usage = c.u16();
        b.srcH = c.i16();
        b.srcW = c.i16();
        b.srcY = c.i16();
        b.srcX = c.i16();
        std::int16_t dh = c.i16(), dw = c.i16();
        Point d = c.reversedPoint();
        if (!c.ok())
            return Outcome::Malformed;
        b.dest = Rect{d.x, d.y, std::int16_t(d.x + dw), std::int16_t(d.y + dh)};
        b.hasBitmap = true;
        b.dibOrigin = true;
        Outcome o = DecodeDib(c, usage, b.dib);
        // Unlike a pattern brush, a blit is worth nothing without its bitmap, so the failure is
        // passed on and the record is dropped.
        if (o != Outcome::Ok)
            return o;
        out.push_back(std::move(b));
        return Outcome::Ok;
    }
    case DIBSTRETCHBLT:
    case DIBBITBLT: {
        // Without a bitmap the record is one word longer than its fields and
        // carries a reserved word before the destination.
        const bool stretch = fn == DIBSTRETCHBLT;
        // Sizes in bytes with the reserved word: 4 for rop, 8 or 4 for the source fields, 2
        // reserved and 8 for the destination. A bitmap adds at least a 12-byte header, so its
        // record is longer than this.
        const std::size_t fixedWithout = stretch ? 22 : 18;
        const bool withBitmap = c.left() > fixedWithout;
        Blit b;
        b.rop = c.u32();
        if (stretch) {
            b.srcH = c.i16();
            b.srcW = c.i16();
        }
        b.srcY = c.i16();
        b.srcX = c.i16();
        if (!withBitmap)
            c.u16();
        std::int16_t dh = c.i16(), dw = c.i16();
        Point d = c.reversedPoint();
        if (!c.ok())
            return Outcome::Malformed;
        // This record has no source size of its own: it copies one to one, so the destination size
        // serves for both.
        if (!stretch) {
            b.srcW = dw;
            b.srcH = dh;
        }
        b.dest = Rect{d.x, d.y, std::int16_t(d.x + dw), std::int16_t(d.y + dh)};
        if (withBitmap) {
            b.hasBitmap = true;
            // There is no usage field in these records, so the colour table is read as colours and
            // not as palette indices.
            Outcome o = DecodeDib(c, 0, b.dib);
            if (o != Outcome::Ok)
                return o;
        }
        out.push_back(std::move(b));
        return Outcome::Ok;
    }
    default:
        return Outcome::Unsupported;
    }
}

// Has to name each function for which Decode creates an object. If one were left out, a failed
// record of that kind would take no slot and later select and delete indices would point at the
// wrong objects.
bool IsCreate(std::uint16_t fn) {
    return fn == CREATEPENINDIRECT || fn == CREATEBRUSHINDIRECT || fn == CREATEFONTINDIRECT ||
           fn == DIBCREATEPATTERNBRUSH || fn == CREATEPALETTE || fn == CREATEPATTERNBRUSH ||
           fn == CREATEREGION;
}

// Does no bounds check: the caller must know that at + 1 lies inside the bytes.
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(Le16(b, at)) | (std::uint32_t(Le16(b, at + 2)) << 16);
}

// The standard header is 18 bytes long and gives its own size as 9 words; the type is 1 for memory
// or 2 for disk.
bool StandardHeaderAt(std::span<const std::uint8_t> b, std::size_t at) {
    if (b.size() < at + 18)
        return false;
    std::uint16_t type = Le16(b, at);
    std::uint16_t headerWords = Le16(b, at + 2);
    return (type == 1 || type == 2) && headerWords == 9;
}

} // namespace

bool LooksLikeMetafile(std::span<const std::uint8_t> bytes) {
    // The key alone is enough here, whereas Parse also demands a standard header behind it, so a
    // file accepted here can still fail to parse.
    if (bytes.size() >= 22 && Le32(bytes, 0) == PlaceableKey)
        return true;
    return StandardHeaderAt(bytes, 0);
}

std::optional<File> Parse(std::span<const std::uint8_t> bytes) {
    File file;
    std::size_t at = 0;
    if (bytes.size() >= 22 && Le32(bytes, 0) == PlaceableKey) {
        file.header.placeable = true;
        file.header.frame.left = std::int16_t(Le16(bytes, 6));
        file.header.frame.top = std::int16_t(Le16(bytes, 8));
        file.header.frame.right = std::int16_t(Le16(bytes, 10));
        file.header.frame.bottom = std::int16_t(Le16(bytes, 12));
        file.header.unitsPerInch = Le16(bytes, 14);
        // The checksum is the exclusive or of the ten words before it, bytes 0 to 19, and is
        // stored at byte 20.
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i < 10; ++i)
            sum ^= Le16(bytes, i * 2);
        // Many writers get the checksum wrong; it is reported, not enforced.
        file.header.checksumOk = sum == Le16(bytes, 20);
        at = 22;
    }
    // The standard header starts at 0, or at 22 behind a placeable header.
    if (!StandardHeaderAt(bytes, at))
        return std::nullopt;
    file.header.version = Le16(bytes, at + 4);
    file.header.objectCount = Le16(bytes, at + 10);
    at += 18;

    while (at < bytes.size()) {
        // A record needs six bytes before its parameters: a 32-bit size in words and a 16-bit
        // function number.
        if (bytes.size() - at < 6) {
            file.damaged = true;
            break;
        }
        const std::uint64_t words = Le32(bytes, at);
        const std::uint16_t fn = Le16(bytes, at + 4);
        if (fn == EOF_ && words >= 3) {
            file.ended = true;
            break;
        }
        // The size counts its own three words, so a smaller value would make the subtraction below
        // wrap, and zero would stop the walk from advancing. words is 64 bits wide, so doubling
        // the largest stored size does not overflow.
        if (words < 3 || words * 2 > bytes.size() - at) {
            file.damaged = true;
            break;
        }
        Cursor c(bytes.data() + at + 6, std::size_t(words * 2 - 6));
        const std::size_t before = file.records.size();
        Outcome o = Decode(fn, c, file.records);
        if (o != Outcome::Ok) {
            // Brings the list back to its length before this record, so that a failure adds either
            // nothing or just the one placeholder below.
            file.records.resize(before);
            // A creation record that cannot be used still takes its slot.
            if (IsCreate(fn))
                file.records.push_back(CreateOtherObject{fn});
            if (o == Outcome::Malformed)
                ++file.dropped;
            else
                ++file.skipped;
        }
        // Moves by the stored size and not by what Decode consumed, so unread parameters or a
        // failed record do not shift the records after it.
        at += std::size_t(words * 2);
    }
    // A file that simply stops at a record boundary without an EOF record is returned as well,
    // with ended and damaged both false.
    return file;
}

namespace {
struct Bounds {
    bool any = false;
    int l = 0, t = 0, r = 0, b = 0;
    void add(int x, int y) {
        // The first point sets all four sides. Growing from the zero defaults would wrongly pull
        // the origin into the bounds.
        if (!any) {
            l = r = x;
            t = b = y;
            any = true;
            return;
        }
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    void add(const Point& p) { add(p.x, p.y); }
    void add(const Rect& q) {
        // Two opposite corners are enough, and because each is merged by min and max, a rectangle
        // with swapped edges works too.
        add(q.left, q.top);
        add(q.right, q.bottom);
    }
};
} // namespace

std::optional<Rect> Frame(const File& file) {
    const Rect& f = file.header.frame;
    // Only an empty frame is passed over; a mirrored one, with right below left, is returned as
    // stored.
    if (file.header.placeable && f.right != f.left && f.bottom != f.top)
        return f;
    std::optional<Point> org, ext;
    Bounds bounds;
    // Once something is drawn, later window records are ignored. Before that the last one wins.
    bool drawn = false;
    for (const Record& rec : file.records) {
        // Record types without a branch below have no influence on the frame.
        std::visit(
            [&](const auto& r) {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, SetWindowOrg>) {
                    if (!drawn)
                        org = r.p;
                } else if constexpr (std::is_same_v<T, SetWindowExt>) {
                    if (!drawn)
                        ext = r.p;
                } else if constexpr (std::is_same_v<T, MoveTo> || std::is_same_v<T, LineTo> ||
                                     std::is_same_v<T, SetPixel>) {
                    bounds.add(r.p);
                    drawn = true;
                } else if constexpr (std::is_same_v<T, Polygon> || std::is_same_v<T, Polyline>) {
                    for (const Point& p : r.points)
                        bounds.add(p);
                    drawn = true;
                } else if constexpr (std::is_same_v<T, PolyPolygon>) {
                    for (const auto& poly : r.polygons)
                        for (const Point& p : poly)
                            bounds.add(p);
                    drawn = true;
                } else if constexpr (std::is_same_v<T, Rectangle> || std::is_same_v<T, Ellipse> ||
                                     std::is_same_v<T, RoundRect> || std::is_same_v<T, Arc> ||
                                     std::is_same_v<T, PatBlt>) {
                    bounds.add(r.r);
                    drawn = true;
                } else if constexpr (std::is_same_v<T, TextOut>) {
                    // Only the reference point counts, since the size of the text depends on a
                    // font that is not measured here.
                    bounds.add(r.p);
                    drawn = true;
                } else if constexpr (std::is_same_v<T, Blit>) {
                    bounds.add(r.dest);
                    drawn = true;
                }
            },
            rec);
    }
    // A window origin is optional and defaults to 0, 0. The sums are made as int and clamped: an
    // origin of 30000 with an extent of 10000 gives 32767. A negative extent is kept and yields a
    // mirrored rectangle.
    if (ext && ext->x != 0 && ext->y != 0) {
        Point o = org.value_or(Point{});
        return Rect{o.x, o.y, std::int16_t(std::clamp(o.x + ext->x, -32768, 32767)),
                    std::int16_t(std::clamp(o.y + ext->y, -32768, 32767))};
    }
    // The bounds must have an area, so a file that draws a single horizontal line has no frame.
    if (bounds.any && bounds.r > bounds.l && bounds.b > bounds.t)
        return Rect{std::int16_t(bounds.l), std::int16_t(bounds.t), std::int16_t(bounds.r),
                    std::int16_t(bounds.b)};
    return std::nullopt;
}

namespace {
// Windows-1252 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes, so cp has to be below 0x10000, which holds for the values DecodeText
// passes. For example, 0x20AC becomes E2 82 AC.
std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}
} // namespace

namespace {
// The Windows code page of a font character set other than CP932, and
// whether it has double-byte characters (lead bytes 0x81..0xFE).
struct Codepage {
    const char* iconvName;
    bool dbcs;
};
// Returns a pointer into a static table, which stays valid, or null for a character set that is
// not listed, such as 0 or 2.
const Codepage* CodepageOf(std::uint8_t charset) {
    static const std::pair<std::uint8_t, Codepage> table[] = {
        {77, {"MACINTOSH", false}}, {129, {"CP949", true}},   {130, {"JOHAB", true}},
        {134, {"CP936", true}},     {136, {"CP950", true}},   {161, {"CP1253", false}},
        {162, {"CP1254", false}},   {163, {"CP1258", false}}, {177, {"CP1255", false}},
        {178, {"CP1256", false}},   {186, {"CP1257", false}}, {204, {"CP1251", false}},
        {222, {"CP874", false}},    {238, {"CP1250", false}}, {255, {"CP437", false}},
    };
    // Bound by reference on purpose: with a copy, the address returned below would dangle.
    for (const auto& [cs, cp] : table)
        if (cs == charset)
            return &cp;
    return nullptr;
}

// Converts one character at a time so that each entry knows how many bytes it took, which a
// conversion of the whole string would not show. Returns false, with nothing added, if iconv does
// not know the code page.
bool DecodeByCodepage(std::string_view bytes, const Codepage& cp, std::vector<TextChar>& out) {
    iconv_t cd = iconv_open("UTF-8", cp.iconvName);
    if (cd == iconv_t(-1))
        return false;
    for (std::size_t i = 0; i < bytes.size();) {
        // char may be signed, and the comparisons with 0x81 and 0xFE need the value as 0..255.
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // A lead byte with nothing after it is taken as a single byte, so the read below stays
        // inside the text.
        std::size_t n = (cp.dbcs && b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        char in[2] = {bytes[i], n == 2 ? bytes[i + 1] : '\0'};
        char buf[16];
        char* inp = in;
        std::size_t inLeft = n;
        char* outp = buf;
        std::size_t outLeft = sizeof buf;
        // Puts the converter back in its initial state, so that one character cannot affect the
        // next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A character that does not convert becomes one U+FFFD that still accounts for its n
        // bytes, which keeps later characters in step with advances given per byte.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == std::size_t(-1) || inLeft != 0)
            out.push_back(TextChar{"\xEF\xBF\xBD", unsigned(n)});
        else
            out.push_back(TextChar{std::string(buf, std::size_t(outp - buf)), unsigned(n)});
        i += n;
    }
    iconv_close(cd);
    return true;
}
} // namespace

std::vector<TextChar> DecodeText(std::string_view bytes, std::uint8_t charset) {
    std::vector<TextChar> out;
    // 128 SHIFTJIS_CHARSET; 1 DEFAULT_CHARSET means the system's, CP932 here.
    if (charset == 128 || charset == 1) {
        namespace cp = model::cp932;
        for (std::size_t i = 0; i < bytes.size();) {
            // The loop moves on by this length, so it has to be at least 1.
            std::size_t n = cp::charLength(bytes, i);
            out.push_back(TextChar{cp::toUtf8(bytes.substr(i, n)), unsigned(n)});
            i += n;
        }
        return out;
    }
    // If the character set is not listed or iconv lacks its code page, control falls through to
    // the single-byte decoding below.
    if (const Codepage* cp = CodepageOf(charset); cp && DecodeByCodepage(bytes, *cp, out))
        return out;
    out.clear();
    for (unsigned char b : bytes) {
        char32_t cp = b;
        // Windows-1252 differs from Unicode only in 0x80..0x9F: 0x80 becomes U+20AC, and 0x81,
        // which has no character, U+FFFD. For character set 2 the byte value itself is kept as the
        // code.
        if (charset != 2 && b >= 0x80 && b < 0xA0)
            cp = Cp1252High[b - 0x80] ? Cp1252High[b - 0x80] : char32_t(0xFFFD);
        out.push_back(TextChar{Utf8(cp), 1});
    }
    return out;
}

std::string DecodeFace(std::string_view bytes) {
    bool valid = false;
    // CP932 is tried first; if the bytes are not valid in it, the name is decoded with character
    // set 0, which has no table entry and so ends up as Windows-1252.
    std::string s = model::cp932::toUtf8(bytes, &valid);
    if (valid)
        return s;
    std::string latin;
    for (const TextChar& c : DecodeText(bytes, 0))
        latin += c.utf8;
    return latin;
}

} // namespace mimosa::imaging::wmf
