#pragma once
// A Windows metafile as validated records. Everything here has been checked
// against the bytes it came from: a record only exists when all of its fields
// and counts fitted inside it. Coordinates are logical units, as stored.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mimosa::imaging::wmf {

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Edges as stored; right and bottom are exclusive.
struct Rect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// A device-independent bitmap, decoded: rows top first, 0xAARRGGBB.
struct Dib {
    int width = 0;
    int height = 0;
    bool bottomUp = true; // as stored; pixels are top first either way
    std::vector<std::uint32_t> pixels;
};

// Window / viewport mapping.
struct SetWindowOrg {
    Point p;
};
struct SetWindowExt {
    Point p;
};
struct SetViewportOrg {
    Point p;
};
struct SetViewportExt {
    Point p;
};
struct OffsetWindowOrg {
    Point p;
};
struct OffsetViewportOrg {
    Point p;
};
struct ScaleWindowExt {
    std::int16_t xNum, xDenom, yNum, yDenom;
};
struct ScaleViewportExt {
    std::int16_t xNum, xDenom, yNum, yDenom;
};
struct SetMapMode {
    std::uint16_t mode;
};

// Objects. Every record that creates an object takes a slot, even one whose
// kind is not drawn (palette, region, old-style pattern brush), so that the
// slots of the following objects stay right.
struct CreatePen {
    std::uint16_t style = 0;
    std::int16_t width = 0;
    Color color;
};
struct CreateBrush {
    std::uint16_t style = 0; // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, pattern 3/5/6
    Color color;
    std::uint16_t hatch = 0;
    Dib pattern; // pattern brushes only; empty: drawn as a grey fill
};
struct CreateFont {
    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string face; // bytes up to the first NUL, as stored
};
struct CreateOtherObject {
    std::uint16_t function;
};
struct SelectObject {
    std::uint16_t index;
};
struct DeleteObject {
    std::uint16_t index;
};

// Drawing state.
struct SetBkMode {
    std::uint16_t mode;
};
struct SetBkColor {
    Color color;
};
struct SetTextColor {
    Color color;
};
struct SetTextAlign {
    std::uint16_t align;
};
struct SetPolyFillMode {
    std::uint16_t mode;
};
struct SetRop2 {
    std::uint16_t rop;
};
struct SaveDC {};
struct RestoreDC {
    std::int16_t index;
};
struct IntersectClipRect {
    Rect r;
};
struct ExcludeClipRect {
    Rect r;
};

// Drawing.
struct MoveTo {
    Point p;
};
struct LineTo {
    Point p;
};
struct Polygon {
    std::vector<Point> points;
};
struct Polyline {
    std::vector<Point> points;
};
struct PolyPolygon {
    std::vector<std::vector<Point>> polygons;
};
struct Rectangle {
    Rect r;
};
struct Ellipse {
    Rect r;
};
struct RoundRect {
    Rect r;
    std::int16_t width, height; // of the corner ellipse
};
enum class ArcKind { Arc, Pie, Chord };
struct Arc {
    ArcKind kind;
    Rect r;
    Point start, end;
};
struct SetPixel {
    Point p;
    Color color;
};
struct PatBlt {
    std::uint32_t rop;
    Rect r;
};
// TEXTOUT and EXTTEXTOUT. Text is kept as stored bytes: its meaning depends
// on the character set of the font selected when it is drawn.
struct TextOut {
    Point p;
    std::uint16_t options = 0; // ETO_OPAQUE 2, ETO_CLIPPED 4
    bool hasRect = false;
    Rect rect;
    std::string text;
    std::vector<std::int16_t> dx; // one advance per byte; empty: none given
};
// STRETCHDIB, DIBSTRETCHBLT, DIBBITBLT: a source rectangle of the bitmap
// into a destination rectangle. Without a bitmap it is a pattern blit.
struct Blit {
    std::uint32_t rop = 0;
    std::int16_t srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    Rect dest;
    bool hasBitmap = false;
    bool dibOrigin = false; // STRETCHDIB: srcY counts from the bitmap's bottom row
    Dib dib;
};

using Record =
    std::variant<SetWindowOrg, SetWindowExt, SetViewportOrg, SetViewportExt, OffsetWindowOrg,
                 OffsetViewportOrg, ScaleWindowExt, ScaleViewportExt, SetMapMode, CreatePen,
                 CreateBrush, CreateFont, CreateOtherObject, SelectObject, DeleteObject, SetBkMode,
                 SetBkColor, SetTextColor, SetTextAlign, SetPolyFillMode, SetRop2, SaveDC,
                 RestoreDC, IntersectClipRect, ExcludeClipRect, MoveTo, LineTo, Polygon, Polyline,
                 PolyPolygon, Rectangle, Ellipse, RoundRect, Arc, SetPixel, PatBlt, TextOut, Blit>;

struct Header {
    bool placeable = false;
    bool checksumOk = true;
    Rect frame;                     // placeable files only
    std::uint16_t unitsPerInch = 0; // placeable files only
    std::uint16_t version = 0;
    std::uint16_t objectCount = 0; // size of the object table
};

struct File {
    Header header;
    std::vector<Record> records;
    bool ended = false;      // an EOF record was reached
    bool damaged = false;    // a record's size ran past the end; the rest was dropped
    std::size_t dropped = 0; // records whose fields did not fit their size
    std::size_t skipped = 0; // well-formed records that are not drawn (escapes, unknown)
};

} // namespace mimosa::imaging::wmf
