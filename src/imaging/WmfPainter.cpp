/*
 * Plays the records of a parsed metafile onto a QPainter, scaled so that the file's frame fills
 * the target rectangle. Play builds one Player, whose run visits the records in file order: some
 * change the current state or the object table, others draw with them. Coordinates are mapped to
 * target units here rather than by the painter, so paths reach it ready made. Simple filled
 * polygons may wait in a batch, which has to be painted before anything else is drawn or changed.
 * SubstituteFace picks an installed font for the faces named by the text.
 */
#include "imaging/WmfPainter.h"

#include "imaging/WmfParser.h"
#include "model/FaceTwins.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace mimosa::imaging {

namespace {

using namespace wmf;

QColor ToQColor(const Color& c) {
    return QColor(c.r, c.g, c.b);
}

// The width stays in logical units until makePen scales it, so a mapping set after the pen was
// created still counts.
struct PenState {
    std::uint16_t style = 0; // PS_SOLID
    double width = 0;        // logical units
    QColor color = Qt::black;
};

struct BrushState {
    std::uint16_t style = 0; // BS_SOLID
    QColor color = Qt::white;
    std::uint16_t hatch = 0;
    // Converted once when the brush is created; null when the record brought no pixels, and
    // makeBrush then falls back to the plain colour.
    QImage pattern;
};

struct FontState {
    CreateFont f;
};

// Stands for an object that is not drawn with. It still takes a slot, because files refer to
// objects by slot number and a gap would shift the later ones.
struct OtherObject {};

using Object = std::variant<PenState, BrushState, FontState, OtherObject>;

// Everything SAVEDC keeps.
struct Dc {
    PenState pen;
    BrushState brush;
    FontState font;
    QColor bkColor = Qt::white;
    QColor textColor = Qt::black;
    std::uint16_t bkMode = 2; // OPAQUE
    std::uint16_t textAlign = 0;
    std::uint16_t polyFill = 1; // ALTERNATE
    std::uint16_t rop2 = 13;    // R2_COPYPEN
    std::uint16_t mapMode = 8;  // played as MM_ANISOTROPIC
    QPointF winOrg, winExt, vpOrg, vpExt;
    // Kept in logical units, so a mapping change between MoveTo and LineTo also moves the start of
    // the line.
    QPointF current;
    // While this is false, clip holds nothing of use and only the target bounds the drawing.
    bool clipped = false;
    QRegion clip; // target pixels, as the device clips
};

// Metafile deep enough for any real drawing; deeper saves are ignored.
constexpr std::size_t MaxSavedDcs = 1024;
constexpr std::size_t MaxObjects = 65536;

// Carries out one playback. It keeps references to the file, the painter and the face lookup, so
// all three must outlive it.
class Player {
public:
    Player(const File& file, QPainter& p, const QRectF& target, const Rect& frame,
           const FaceLookup& faces)
        : m_file(file), m_p(p), m_target(target), m_faces(faces) {
        // Window and viewport both start as the frame, which makes the mapping between them the
        // identity. A file that sets only its window therefore still fills the target, since the
        // viewport remains the frame.
        m_frameOrg = QPointF(frame.left, frame.top);
        m_frameExt = QPointF(frame.right - frame.left, frame.bottom - frame.top);
        m_dc.winOrg = m_dc.vpOrg = m_frameOrg;
        m_dc.winExt = m_dc.vpExt = m_frameExt;
        // The header's count gives the slots to start with, all free; add appends more when a file
        // needs them.
        m_objects.resize(file.header.objectCount);
        // The boolean drawing modes are used on Qt's raster engine only; on other engines a
        // simpler way of painting stands in.
        m_raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
        // Pens and letters larger than this cannot show more than a fill.
        m_maxLength = 2 * (target.width() + target.height()) + 16;
        updateTransform();
    }

    void run() {
        // The caller's transform has to be read before anything is changed, because the drawing
        // methods return to it. The save that follows is the level applyClip goes back to.
        m_baseTransform = m_p.transform();
        m_p.save();
        beginState();
        for (const Record& r : m_file.records) {
            // Any record but a polygon may change the colour, the clip or the mapping, or paint
            // over the waiting fills, so they go onto the page first. The non-batchable polygons
            // are covered by the flush in draw.
            if (!std::holds_alternative<Polygon>(r) && !std::holds_alternative<PolyPolygon>(r))
                flushFills();
            std::visit([this](const auto& rec) { play(rec); }, r);
        }
        // A file may end with a run of polygons still waiting.
        flushFills();
        m_p.restore();
    }

private:
    // Mapping -----------------------------------------------------------
    void updateTransform() {
        // A zero extent counts as 1, so a frame or window without width or height causes no
        // division by zero.
        auto safe = [](double v) { return v == 0 ? 1.0 : v; };
        QPointF vpExt = m_dc.vpExt;
        if (m_dc.mapMode == 7) { // MM_ISOTROPIC: equal scales, the smaller one
            double sx = vpExt.x() / safe(m_dc.winExt.x());
            double sy = vpExt.y() / safe(m_dc.winExt.y());
            double s = std::min(std::abs(sx), std::abs(sy));
            // Both axes get the smaller scale but keep their own sign. A window of 100 x 100 with
            // a viewport of 200 x 50 has scales 2 and 0.5, so 50 x 50 is used. Only the local copy
            // changes; the extents the file set remain for later records.
            vpExt = QPointF(std::copysign(s, sx) * m_dc.winExt.x(),
                            std::copysign(s, sy) * m_dc.winExt.y());
        }
        // logical -> viewport (frame units) -> target
        double ax = vpExt.x() / safe(m_dc.winExt.x());
        double ay = vpExt.y() / safe(m_dc.winExt.y());
        double bx = m_dc.vpOrg.x() - m_dc.winOrg.x() * ax;
        double by = m_dc.vpOrg.y() - m_dc.winOrg.y() * ay;
        double tx = m_target.width() / safe(m_frameExt.x());
        double ty = m_target.height() / safe(m_frameExt.y());
        double cx = m_target.left() - m_frameOrg.x() * tx;
        double cy = m_target.top() - m_frameOrg.y() * ty;
        // Both steps are folded into one scale and offset per axis. With a window 200 wide, a
        // viewport and frame 100 wide, a target 300 wide and all origins 0, ax is 0.5 and tx is 3,
        // so m_ax is 1.5 and logical 40 lands on 60.
        m_ax = ax * tx;
        m_ay = ay * ty;
        m_bx = bx * tx + cx;
        m_by = by * ty + cy;
    }
    QPointF map(double x, double y) const { return QPointF(x * m_ax + m_bx, y * m_ay + m_by); }
    QPointF map(const Point& p) const { return map(p.x, p.y); }
    QRectF mapRect(const Rect& r) const {
        // A mirrored mapping can swap the corners; normalized puts them back in order, so callers
        // may rely on a width and height that are not negative.
        return QRectF(map(r.left, r.top), map(r.right, r.bottom)).normalized();
    }
    // Where a stroke runs for a shape whose right and bottom edges are
    // exclusive: half a device pixel inside the filled area.
    static QRectF strokeRect(const QRectF& r) {
        // A one pixel pen on an area from 0 to 10 runs from 0.5 to 9.5 and so covers exactly 0 to
        // 10. Areas less than a pixel wide or high are held at zero instead of turning inside out.
        QRectF s = r.adjusted(0.5, 0.5, -0.5, -0.5);
        if (s.width() < 0)
            s.setWidth(0);
        if (s.height() < 0)
            s.setHeight(0);
        return s;
    }
    // Pen widths follow the horizontal scale alone, even when the two axes differ.
    double deviceScale() const { return std::abs(m_ax); }

    // Drawing attributes ---------------------------------------------------
    bool penVisible() const { return m_dc.pen.style != 5 && m_dc.rop2 != 11; }
    bool brushVisible() const { return m_dc.brush.style != 1 && m_dc.rop2 != 11; }

    // Modes 1, 4 and 16 do not depend on what is already on the page, so they are played by
    // changing the colour; applyRop2 leaves them to plain painting.
    QColor ropColor(QColor c) const {
        switch (m_dc.rop2) {
        case 1:
            return Qt::black;
        case 16:
            return Qt::white;
        case 4: // R2_NOTCOPYPEN
            return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
        default:
            return c;
        }
    }

    // Sets the composition mode for the drawing modes that combine the colour with the page.
    // Without the raster engine these paint plainly, as do the modes not listed.
    void applyRop2() {
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        if (m_raster) {
            switch (m_dc.rop2) {
            case 6:
                mode = QPainter::RasterOp_NotDestination;
                break;
            case 7:
                mode = QPainter::RasterOp_SourceXorDestination;
                break;
            case 9:
                mode = QPainter::RasterOp_SourceAndDestination;
                break;
            case 15:
                mode = QPainter::RasterOp_SourceOrDestination;
                break;
            case 3:
                mode = QPainter::RasterOp_NotSourceAndDestination;
                break;
            case 5:
                mode = QPainter::RasterOp_SourceAndNotDestination;
                break;
            case 12:
                mode = QPainter::RasterOp_NotSourceOrDestination;
                break;
            case 14:
                mode = QPainter::RasterOp_SourceOrNotDestination;
                break;
            case 10:
                mode = QPainter::RasterOp_NotSourceXorDestination;
                break;
            case 2:
                mode = QPainter::RasterOp_NotSourceAndNotDestination;
                break;
            case 8:
                mode = QPainter::RasterOp_NotSourceOrNotDestination;
                break;
            default:
                break;
            }
        }
        m_p.setCompositionMode(mode);
        // Raster operations on partly covered pixels would mix colours.
        m_p.setRenderHint(QPainter::Antialiasing, mode == QPainter::CompositionMode_SourceOver);
    }

    QPen makePen() const {
        const PenState& s = m_dc.pen;
        QPen pen(ropColor(s.color));
        // The painter's transform leaves a cosmetic pen's width alone, so the logical width is
        // scaled here: 4 units at a scale of 0.5 give 2. The lower bound keeps a pen of width 0
        // visible as a line of width 1.
        pen.setCosmetic(true);
        pen.setWidthF(std::clamp(std::abs(s.width) * deviceScale(), 1.0, m_maxLength));
        // As in GDI, a dashed or dotted pen wider than one unit draws solid.
        const int dash = std::abs(s.width) > 1 ? 0 : (s.style & 0x0F);
        switch (dash) {
        case 1:
            pen.setStyle(Qt::DashLine);
            break;
        case 2:
            pen.setStyle(Qt::DotLine);
            break;
        case 3:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            pen.setStyle(Qt::SolidLine);
            break;
        }
        // The style packs three fields: the dash pattern in the low four bits, the cap in 0x0F00
        // and the join in 0xF000. Style 0x2101, for instance, gives dashes, square caps and mitred
        // joins. Values not listed fall back to round ones.
        switch (s.style & 0x0F00) {
        case 0x0100:
            pen.setCapStyle(Qt::SquareCap);
            break;
        case 0x0200:
            pen.setCapStyle(Qt::FlatCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
            break;
        }
        switch (s.style & 0xF000) {
        case 0x1000:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case 0x2000:
            pen.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
        }
        return pen;
    }

    QBrush makeBrush() const {
        const BrushState& s = m_dc.brush;
        QColor c = ropColor(s.color);
        if (s.style == 2) {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
            // A hatch number past the table fills solid rather than reading beyond its six
            // entries.
            return QBrush(c, s.hatch < 6 ? hatches[s.hatch] : Qt::SolidPattern);
        }
        if ((s.style == 3 || s.style == 5 || s.style == 6) && !s.pattern.isNull())
            return QBrush(s.pattern); // device pixels, as the files expect
        return QBrush(c);
    }

    // In opaque mode the gaps of hatches and broken lines take the background colour; otherwise
    // the page shows through them.
    void setBackgroundForPatterns() {
        if (m_dc.bkMode == 2) {
            m_p.setBackgroundMode(Qt::OpaqueMode);
            m_p.setBackground(m_dc.bkColor);
        } else {
            m_p.setBackgroundMode(Qt::TransparentMode);
        }
    }

    // Fills fillPath with the brush, then strokes strokePath with the pen,
    // both in target coordinates.
    void draw(const QPainterPath* fillPath, const QPainterPath* strokePath) {
        // Waiting polygons came earlier in the file and must lie beneath this shape.
        flushFills();
        applyRop2();
        setBackgroundForPatterns();
        // The paths were mapped already, so only the caller's transform may apply.
        m_p.setTransform(m_baseTransform);
        if (fillPath && brushVisible())
            m_p.fillPath(*fillPath, makeBrush());
        if (strokePath && penVisible())
            m_p.strokePath(*strokePath, makePen());
        // The painter goes back to plain, smoothed painting. flushFills, SetPixel and TextOut set
        // neither the composition mode nor the smoothing themselves and rely on finding them this
        // way.
        m_p.setBackgroundMode(Qt::TransparentMode);
        m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_p.setRenderHint(QPainter::Antialiasing, true);
    }

    // Writers that turn a wide line into many small polygons put them one
    // after another in the same colour. Filled one by one with smoothed edges,
    // their shared edges would show as seams; such a run is filled as one
    // shape. Only simple polygons take part: turned the same way round, their
    // union is what the winding rule fills.
    bool batchable(const std::vector<Point>& pts) const {
        // A visible pen rules batching out, since each polygon would need its own outline, and so
        // does any mode that depends on the page, as overlapping parts would be combined once
        // instead of twice. The limit of 64 points keeps the pairwise edge test in IsSimple below
        // two thousand pairs.
        return !penVisible() && m_dc.brush.style == 0 && m_dc.rop2 == 13 && pts.size() >= 3 &&
               pts.size() <= 64 && IsSimple(pts);
    }
    // Tells whether no two edges that are not neighbours cross or touch. Repeated points and a
    // closing copy of the first are dropped beforehand, because they would make edges of no
    // length; fewer than three points left is not a polygon.
    static bool IsSimple(const std::vector<Point>& in) {
        std::vector<Point> p;
        for (const Point& q : in)
            if (p.empty() || q.x != p.back().x || q.y != p.back().y)
                p.push_back(q);
        if (p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y)
            p.pop_back();
        const std::size_t n = p.size();
        if (n < 3)
            return false;
        auto cross = [](const Point& o, const Point& a, const Point& b) {
            return std::int64_t(a.x - o.x) * (b.y - o.y) - std::int64_t(a.y - o.y) * (b.x - o.x);
        };
        auto sign = [](std::int64_t v) { return (v > 0) - (v < 0); };
        auto onSegment = [](const Point& a, const Point& b, const Point& q) {
            return std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) &&
                   std::min(a.y, b.y) <= q.y && q.y <= std::max(a.y, b.y);
        };
        auto meet = [&](const Point& a, const Point& b, const Point& c, const Point& d) {
            int d1 = sign(cross(c, d, a)), d2 = sign(cross(c, d, b));
            int d3 = sign(cross(a, b, c)), d4 = sign(cross(a, b, d));
            // The segments cross when each has its ends on opposite sides of the other. A zero
            // means an end lies on the other's line, and the box test then tells whether it lies
            // on the segment itself; such a touch counts as meeting.
            if (d1 * d2 < 0 && d3 * d4 < 0)
                return true;
            return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
                   (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
        };
        // Starting at i + 2 skips the next edge, which always shares a point with this one. For
        // (0,0), (10,10), (10,0), (0,10) the edges 0 and 2 cross at (5,5), so the shape is
        // refused.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1)
                    continue; // neighbours through the closing edge
                if (meet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                    return false;
            }
        return true;
    }
    void addToBatch(QPolygonF poly) {
        if (!m_batch.isEmpty() && m_batchColor != m_dc.brush.color)
            flushFills();
        // Twice the signed area: a 2 x 2 square gives 8 one way round and -8 the other. It is
        // taken after mapping, so a mirrored mapping is allowed for. With mixed directions the
        // winding counts of overlapping polygons could cancel and leave a hole.
        double area = 0;
        for (int i = 0, n = poly.size(); i < n; ++i)
            area += poly[i].x() * poly[(i + 1) % n].y() - poly[(i + 1) % n].x() * poly[i].y();
        if (area < 0)
            std::reverse(poly.begin(), poly.end());
        m_batch.addPolygon(poly);
        m_batch.closeSubpath();
        m_batchColor = m_dc.brush.color;
    }
    void flushFills() {
        if (m_batch.isEmpty())
            return;
        m_p.setTransform(m_baseTransform);
        m_batch.setFillRule(Qt::WindingFill);
        m_p.fillPath(m_batch, m_batchColor);
        // The emptied path is the sign that nothing is waiting, which makes repeated flushes
        // harmless.
        m_batch = QPainterPath();
    }

    Qt::FillRule fillRule() const { return m_dc.polyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

    // Fills pass a shift of 0. Strokes pass 0.5, which puts a thin line on the middle of a pixel
    // instead of across two.
    QPolygonF mapPoints(const std::vector<Point>& pts, double shift) const {
        QPolygonF poly;
        poly.reserve(int(pts.size()));
        for (const Point& p : pts)
            poly << map(p) + QPointF(shift, shift);
        return poly;
    }

    // Clipping ---------------------------------------------------------------
    // The painter as the file starts it, clipped to the target.
    void beginState() {
        m_p.setTransform(m_baseTransform);
        m_p.setClipRect(m_target, Qt::IntersectClip);
        m_p.setRenderHint(QPainter::Antialiasing, true);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_p.setBackgroundMode(Qt::TransparentMode);
    }
    // An intersecting clip can only shrink, so a wider one is reached by returning to the state
    // saved in run and building the clip anew. The new save keeps exactly one level open for the
    // next call and for run's final restore. Every other save must be closed before this is
    // called.
    void applyClip() {
        m_p.restore();
        m_p.save();
        beginState();
        if (m_dc.clipped)
            m_p.setClipRegion(m_dc.clip, Qt::IntersectClip);
    }

    // Records -----------------------------------------------------------------
    void play(const SetWindowOrg& r) {
        m_dc.winOrg = QPointF(r.p.x, r.p.y);
        updateTransform();
    }
    void play(const SetWindowExt& r) {
        // A zero extent has no usable scale; the previous extent stays in force.
        if (r.p.x == 0 || r.p.y == 0)
            return;
        m_dc.winExt = QPointF(r.p.x, r.p.y);
        updateTransform();
    }
    void play(const SetViewportOrg& r) {
        m_dc.vpOrg = QPointF(r.p.x, r.p.y);
        updateTransform();
    }
    void play(const SetViewportExt& r) {
        if (r.p.x == 0 || r.p.y == 0)
            return;
        m_dc.vpExt = QPointF(r.p.x, r.p.y);
        updateTransform();
    }
    void play(const OffsetWindowOrg& r) {
        m_dc.winOrg += QPointF(r.p.x, r.p.y);
        updateTransform();
    }
    void play(const OffsetViewportOrg& r) {
        m_dc.vpOrg += QPointF(r.p.x, r.p.y);
        updateTransform();
    }
    // Multiplies before dividing: an extent of 200 with 1 over 2 becomes 100. One zero among the
    // four numbers leaves both axes as they were.
    static void scale(QPointF& ext, const ScaleWindowExt& r) {
        if (r.xDenom == 0 || r.yDenom == 0 || r.xNum == 0 || r.yNum == 0)
            return;
        ext = QPointF(ext.x() * r.xNum / r.xDenom, ext.y() * r.yNum / r.yDenom);
    }
    void play(const ScaleWindowExt& r) {
        scale(m_dc.winExt, r);
        updateTransform();
    }
    void play(const ScaleViewportExt& r) {
        scale(m_dc.vpExt, ScaleWindowExt{r.xNum, r.xDenom, r.yNum, r.yDenom});
        updateTransform();
    }
    // Mode 7 alone alters the way updateTransform uses the extents; every other value is played
    // with free scaling on each axis.
    void play(const SetMapMode& r) {
        m_dc.mapMode = r.mode;
        updateTransform();
    }

    // Takes the lowest free slot, as GDI does. Later records name objects by that number, so
    // another choice would select the wrong pen, brush or font. The table grows only when no slot
    // is free, and at the limit the object is dropped.
    void add(Object obj) {
        for (auto& slot : m_objects) {
            if (!slot) {
                slot = std::move(obj);
                return;
            }
        }
        if (m_objects.size() < MaxObjects)
            m_objects.push_back(std::move(obj));
    }
    void play(const CreatePen& r) { add(PenState{r.style, double(r.width), ToQColor(r.color)}); }
    void play(const CreateBrush& r) {
        BrushState b{r.style, ToQColor(r.color), r.hatch, {}};
        if (!r.pattern.pixels.empty())
            b.pattern = ToImage(r.pattern);
        add(std::move(b));
    }
    void play(const CreateFont& r) { add(FontState{r}); }
    void play(const CreateOtherObject&) { add(OtherObject{}); }
    void play(const SelectObject& r) {
        // A number beyond the table or an empty slot leaves the current objects alone.
        if (r.index >= m_objects.size() || !m_objects[r.index])
            return;
        // The object is copied into the state, so deleting it afterwards does not disturb drawing
        // that still uses it. An OtherObject matches no branch and changes nothing.
        std::visit(
            [this](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, PenState>)
                    m_dc.pen = o;
                else if constexpr (std::is_same_v<T, BrushState>)
                    m_dc.brush = o;
                else if constexpr (std::is_same_v<T, FontState>)
                    m_dc.font = o;
            },
            *m_objects[r.index]);
    }
    void play(const DeleteObject& r) {
        // Empties the slot without moving the others, so their numbers hold and add can fill the
        // gap.
        if (r.index < m_objects.size())
            m_objects[r.index].reset();
    }

    void play(const SetBkMode& r) { m_dc.bkMode = r.mode; }
    void play(const SetBkColor& r) { m_dc.bkColor = ToQColor(r.color); }
    void play(const SetTextColor& r) { m_dc.textColor = ToQColor(r.color); }
    void play(const SetTextAlign& r) { m_dc.textAlign = r.align; }
    void play(const SetPolyFillMode& r) { m_dc.polyFill = r.mode; }
    void play(const SetRop2& r) { m_dc.rop2 = r.rop; }
    void play(const SaveDC&) {
        if (m_saved.size() < MaxSavedDcs)
            m_saved.push_back(m_dc);
    }
    void play(const RestoreDC& r) {
        // Negative: that many levels back; positive: the n-th saved state.
        std::size_t n = m_saved.size();
        std::size_t keep;
        // With three states saved, -1 gives keep = 2, the newest, and 1 gives keep = 0, the
        // oldest. An index of 0, or one that reaches past the saved states, is ignored.
        if (r.index < 0) {
            std::size_t back = std::size_t(-int(r.index));
            if (back > n)
                return;
            keep = n - back;
        } else {
            if (r.index == 0 || std::size_t(r.index) > n)
                return;
            keep = std::size_t(r.index) - 1;
        }
        // Has to be worked out before m_dc is overwritten: the painter's clip needs rebuilding if
        // either the old or the restored state has one.
        bool clipChanged = m_dc.clipped || m_saved[keep].clipped;
        m_dc = m_saved[keep];
        // The restored state leaves the stack together with all those saved after it.
        m_saved.resize(keep);
        updateTransform();
        if (clipChanged)
            applyClip();
    }
    // A clip rectangle in whole pixels; its right and bottom are exclusive.
    QRect clipRect(const Rect& r) const {
        const QRectF d = mapRect(r);
        // The clamp keeps the rounded value within an int even under extreme mappings. Edges at
        // 2.4 and 7.6 become 2 and 8, and since QRect's corners are inclusive, the 1 taken off
        // leaves pixels 2 to 7.
        auto px = [](double v) { return int(std::lround(std::clamp(v, -1e7, 1e7))); };
        return QRect(QPoint(px(d.left()), px(d.top())),
                     QPoint(px(d.right()) - 1, px(d.bottom()) - 1));
    }
    // The region to start from when no clip is set yet. It is rounded outwards and a pixel larger
    // all round, so that edge pixels are not lost; beginState still clips to the exact target.
    QRegion wholeTarget() const { return QRegion(m_target.toAlignedRect().adjusted(-1, -1, 1, 1)); }
    void play(const IntersectClipRect& r) {
        m_dc.clip = (m_dc.clipped ? m_dc.clip : wholeTarget()).intersected(clipRect(r.r));
        m_dc.clipped = true;
        applyClip();
    }
    void play(const ExcludeClipRect& r) {
        m_dc.clip = (m_dc.clipped ? m_dc.clip : wholeTarget()).subtracted(clipRect(r.r));
        m_dc.clipped = true;
        applyClip();
    }

    void play(const MoveTo& r) { m_dc.current = QPointF(r.p.x, r.p.y); }
    void play(const LineTo& r) {
        QPainterPath path;
        path.moveTo(map(m_dc.current.x(), m_dc.current.y()) + QPointF(0.5, 0.5));
        path.lineTo(map(r.p) + QPointF(0.5, 0.5));
        draw(nullptr, &path);
        // The position moves on even when the pen draws nothing, since the next LineTo starts from
        // it.
        m_dc.current = QPointF(r.p.x, r.p.y);
    }
    void play(const Polygon& r) {
        if (r.points.size() < 2)
            return;
        // The batch takes over painting this polygon, so draw must not be called for it as well.
        if (batchable(r.points)) {
            addToBatch(mapPoints(r.points, 0));
            return;
        }
        QPainterPath fill, stroke;
        fill.addPolygon(mapPoints(r.points, 0));
        fill.closeSubpath();
        fill.setFillRule(fillRule());
        stroke.addPolygon(mapPoints(r.points, 0.5));
        stroke.closeSubpath();
        draw(&fill, &stroke);
    }
    void play(const Polyline& r) {
        if (r.points.size() < 2)
            return;
        QPainterPath stroke;
        stroke.addPolygon(mapPoints(r.points, 0.5));
        draw(nullptr, &stroke);
    }
    // All the polygons go into one path so that the fill rule sees them together: with the
    // alternate rule, a polygon inside another becomes a hole. Those with fewer than two points
    // are skipped.
    void play(const PolyPolygon& r) {
        QPainterPath fill, stroke;
        for (const auto& poly : r.polygons) {
            if (poly.size() < 2)
                continue;
            fill.addPolygon(mapPoints(poly, 0));
            fill.closeSubpath();
            stroke.addPolygon(mapPoints(poly, 0.5));
            stroke.closeSubpath();
        }
        fill.setFillRule(fillRule());
        draw(&fill, &stroke);
    }
    void play(const Rectangle& r) {
        QRectF d = mapRect(r.r);
        QPainterPath fill, stroke;
        fill.addRect(d);
        stroke.addRect(strokeRect(d));
        draw(&fill, &stroke);
    }
    void play(const Ellipse& r) {
        QRectF d = mapRect(r.r);
        QPainterPath fill, stroke;
        fill.addEllipse(d);
        stroke.addEllipse(strokeRect(d));
        draw(&fill, &stroke);
    }
    void play(const RoundRect& r) {
        QRectF d = mapRect(r.r);
        // The record gives the full width and height of the corner ellipse, so the radii are half
        // of that, at most half the side. A width of 20 at a scale of 0.5 gives 5, or 4 in a box 8
        // wide.
        double rx = std::min(std::abs(r.width * m_ax) / 2, d.width() / 2);
        double ry = std::min(std::abs(r.height * m_ay) / 2, d.height() / 2);
        QPainterPath fill, stroke;
        fill.addRoundedRect(d, rx, ry);
        stroke.addRoundedRect(strokeRect(d), rx, ry);
        draw(&fill, &stroke);
    }
    // An arc of the ellipse in rect from the ray through start to the ray
    // through end, counter-clockwise as seen.
    static double AngleOf(const QRectF& rect, const QPointF& p) {
        // The y difference is negated because target y grows downwards while angles grow
        // counter-clockwise. Dividing by the sides turns the ellipse into a circle: in a 200 x 100
        // box, a point 100 right of and 50 above the centre lies at 45 degrees. A side of zero
        // counts as 1.
        QPointF c = rect.center();
        double w = rect.width() > 0 ? rect.width() : 1, h = rect.height() > 0 ? rect.height() : 1;
        // Qt measures angles on the ellipse as if it were a circle.
        return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / h, (p.x() - c.x()) / w));
    }
    QPainterPath arcPath(const QRectF& rect, const Arc& r) const {
        double a0 = AngleOf(rect, map(r.start));
        double a1 = AngleOf(rect, map(r.end));
        // Brought into the range above 0 up to 360: from 90 to 0 degrees the difference of -90
        // becomes 270. Equal angles give 360, the whole ellipse. In a mirrored mapping the sign is
        // turned before and after, so the same angles give -90.
        double sweep = a1 - a0;
        if ((m_ax < 0) != (m_ay < 0))
            sweep = -sweep; // a mirrored mapping turns the direction round
        while (sweep <= 0)
            sweep += 360;
        while (sweep > 360)
            sweep -= 360;
        if ((m_ax < 0) != (m_ay < 0))
            sweep = -sweep;
        QPainterPath path;
        if (r.kind == ArcKind::Pie) {
            // Starting at the centre makes arcTo add the first radius, and closing the path adds
            // the second. A chord is closed straight from end to start, and a plain arc stays
            // open.
            path.moveTo(rect.center());
            path.arcTo(rect, a0, sweep);
            path.closeSubpath();
        } else {
            path.arcMoveTo(rect, a0);
            path.arcTo(rect, a0, sweep);
            if (r.kind == ArcKind::Chord)
                path.closeSubpath();
        }
        return path;
    }
    void play(const Arc& r) {
        QRectF d = mapRect(r.r);
        // The outline follows the inset rectangle while the fill uses the full one, as for the
        // other closed shapes. A plain arc has no fill.
        QPainterPath stroke = arcPath(strokeRect(d), r);
        if (r.kind == ArcKind::Arc) {
            draw(nullptr, &stroke);
            return;
        }
        QPainterPath fill = arcPath(d, r);
        draw(&fill, &stroke);
    }
    void play(const SetPixel& r) {
        QPointF d = map(r.p);
        m_p.setTransform(m_baseTransform);
        // Rounded down to a whole unit square and filled directly, without regard to pen, brush or
        // drawing mode.
        m_p.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), ToQColor(r.color));
    }

    // Raster operations of the blits ------------------------------------------
    // Fills a rectangle by a ternary raster operation that needs no source.
    bool patternOp(std::uint32_t rop, const QRectF& d) {
        // The result says whether the code was dealt with, even if that meant painting nothing;
        // false tells Blit that it needs its source image.
        m_p.setTransform(m_baseTransform);
        switch (rop) {
        case 0x00F00021: // PATCOPY
            if (m_dc.brush.style != 1)
                m_p.fillRect(d, makeBrush());
            return true;
        case 0x00000042: // BLACKNESS
            m_p.fillRect(d, Qt::black);
            return true;
        case 0x00FF0062: // WHITENESS
            m_p.fillRect(d, Qt::white);
            return true;
        case 0x00AA0029: // D: nothing
            return true;
        case 0x00550009: // DSTINVERT
        case 0x005A0049: // PATINVERT
            // Inverting needs the raster engine. Elsewhere the step is left out but still reported
            // as done, so that Blit does not draw its bitmap instead.
            if (m_raster) {
                m_p.setCompositionMode(rop == 0x00550009 ? QPainter::RasterOp_NotDestination
                                                         : QPainter::RasterOp_SourceXorDestination);
                m_p.fillRect(d, rop == 0x00550009 ? QBrush(Qt::black) : makeBrush());
                m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            return true;
        default:
            return false;
        }
    }
    void play(const PatBlt& r) { patternOp(r.rop, mapRect(r.r)); }

    // Makes a copy of its own, row by row, so the image does not depend on the record's memory.
    // The pixels must be 32-bit values, width times height of them, with the top row first.
    static QImage ToImage(const Dib& dib) {
        QImage img(dib.width, dib.height, QImage::Format_RGB32);
        for (int y = 0; y < dib.height; ++y)
            std::copy_n(dib.pixels.data() + std::size_t(y) * dib.width, dib.width,
                        reinterpret_cast<std::uint32_t*>(img.scanLine(y)));
        return img;
    }

    void play(const Blit& r) {
        QPointF p0 = map(r.dest.left, r.dest.top);
        QPointF p1 = map(r.dest.right, r.dest.bottom);
        QRectF d = QRectF(p0, p1).normalized();
        if (!r.hasBitmap) {
            patternOp(r.rop, d);
            return;
        }
        // Some operations ignore the source even when a bitmap comes with the record, so they are
        // tried first.
        if (patternOp(r.rop, d))
            return;
        const Dib& dib = r.dib;
        // Source rectangle in top-first rows.
        int sw = r.srcW, sh = r.srcH;
        // A negative source size and a mirrored destination each flip the image, and together they
        // cancel out. A negative size also runs back from its origin: srcX 10 with srcW -4 covers
        // columns 6 to 9.
        bool flipX = (sw < 0) != (p1.x() < p0.x());
        bool flipY = (sh < 0) != (p1.y() < p0.y());
        int sx = sw < 0 ? r.srcX + sw : r.srcX;
        int sy = sh < 0 ? r.srcY + sh : r.srcY;
        sw = std::abs(sw);
        sh = std::abs(sh);
        // Here the source y counts from the bottom row, while the pixels are held top first. In a
        // bitmap 100 high, 20 rows from y 10 start at row 100 - 10 - 20 = 70.
        if (r.dibOrigin && dib.bottomUp)
            sy = dib.height - sy - sh;
        QRect src = QRect(sx, sy, sw, sh).intersected(QRect(0, 0, dib.width, dib.height));
        if (src.isEmpty() || d.isEmpty())
            return;
        QImage img = ToImage(dib).copy(src);
        if (flipX || flipY)
            img = img.mirrored(flipX, flipY);
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        switch (r.rop) {
        case 0x00330008: // NOTSRCCOPY
            img.invertPixels();
            break;
        case 0x008800C6: // SRCAND
            // Multiplying gives the same result as a bitwise AND where one side is black or white,
            // which keeps masks working without the raster engine. The operations below paint
            // plainly there.
            mode = m_raster ? QPainter::RasterOp_SourceAndDestination
                            : QPainter::CompositionMode_Multiply;
            break;
        case 0x00EE0086: // SRCPAINT
            mode = m_raster ? QPainter::RasterOp_SourceOrDestination : mode;
            break;
        case 0x00660046: // SRCINVERT
            mode = m_raster ? QPainter::RasterOp_SourceXorDestination : mode;
            break;
        case 0x00440328: // SRCERASE
            mode = m_raster ? QPainter::RasterOp_SourceAndNotDestination : mode;
            break;
        case 0x001100A6: // NOTSRCERASE
            mode = m_raster ? QPainter::RasterOp_NotSourceAndNotDestination : mode;
            break;
        case 0x00BB0226: // MERGEPAINT
            mode = m_raster ? QPainter::RasterOp_NotSourceOrDestination : mode;
            break;
        default: // SRCCOPY and the rest
            break;
        }
        m_p.setTransform(m_baseTransform);
        m_p.setCompositionMode(mode);
        m_p.drawImage(d, img);
        // Later drawing expects plain painting and does not reset the mode itself.
        m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    // Text ---------------------------------------------------------------------
    QFont makeFont() const {
        const CreateFont& f = m_dc.font.f;
        QString face = QString::fromStdString(DecodeFace(f.face));
        QFont font(WmfPainter::SubstituteFace(face, f.charset, f.pitchAndFamily, m_faces));
        switch (f.pitchAndFamily & 0xF0) {
        case 0x10:
            font.setStyleHint(QFont::Serif);
            break;
        case 0x20:
            font.setStyleHint(QFont::SansSerif);
            break;
        case 0x30:
            font.setStyleHint(QFont::Monospace);
            break;
        default:
            break;
        }
        // Sizes are worked out in pixels but set in points, using the device's own resolution: 40
        // pixels at 96 dpi are 30 points. The floor of 0.1 pixel keeps the size above zero, as Qt
        // requires.
        const double dpi = m_p.device() ? m_p.device()->logicalDpiY() : 96.0;
        auto setPixels = [&](QFont& q, double px) {
            q.setPointSizeF(std::max(px, 0.1) * 72 / dpi);
        };
        double em;
        if (f.height < 0) {
            // A negative height gives the letter size itself, without the room a cell adds.
            em = -f.height * std::abs(m_ay);
        } else {
            // A positive height is the cell (ascent + descent).
            double cell = f.height > 0 ? f.height * std::abs(m_ay) : 16.0;
            // The ratio of cell to letter size depends on the face, so it is measured at 100
            // pixels. If that font is 125 high, a cell of 50 gives letters of 40. A height of 0
            // uses a cell of 16.
            QFont probe = font;
            setPixels(probe, 100);
            QFontMetricsF fm(probe, m_p.device());
            em = fm.height() > 0 ? cell * 100 / fm.height() : cell;
        }
        setPixels(font, std::min(em, m_maxLength));
        int weight = f.weight <= 0 ? 400 : std::clamp<int>(f.weight, 1, 1000);
        font.setWeight(QFont::Weight(weight));
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        font.setStrikeOut(f.strikeOut);
        // A width of 0 keeps the face's natural proportions. Otherwise the letters are stretched
        // towards the wanted width: 6 wanted against 8 natural gives 75 percent. Differences of up
        // to 2 percent are ignored.
        if (f.width != 0 && em > 0) {
            QFontMetricsF fm(font, m_p.device());
            // Japanese faces give the width of their half-width characters.
            double natural = (f.charset == 128 || f.charset == 1) ? fm.horizontalAdvance(u'0')
                                                                  : fm.averageCharWidth();
            double wanted = std::abs(f.width * m_ax);
            if (natural > 0) {
                // Within what a text face is ever set to; far wider letters make
                // the glyph rasterizer fail.
                const double stretch = std::clamp(100 * wanted / natural, 25.0, 400.0);
                if (std::abs(stretch - 100) > 2)
                    font.setStretch(int(std::lround(stretch)));
            }
        }
        font.setKerning(false);
        return font;
    }

    void play(const TextOut& t) {
        // Option 0x0002 fills the record's rectangle, which has to happen even when there is no
        // text.
        if (t.text.empty() && !(t.options & 0x0002))
            return;
        std::vector<TextChar> chars = DecodeText(t.text, m_dc.font.f.charset);
        QString text;
        for (const TextChar& c : chars)
            text += QString::fromStdString(c.utf8);
        QFont font = makeFont();
        QFontMetricsF fm(font, m_p.device());

        // Advances in target units along the text direction, one per char.
        std::vector<double> advances;
        // The distances are stored per byte, so a double-byte character adds up two of them: 8 and
        // 8 at a scale of 0.5 advance by 8. Bytes beyond the end of the list add nothing.
        if (!t.dx.empty()) {
            std::size_t byte = 0;
            for (const TextChar& c : chars) {
                double a = 0;
                for (unsigned k = 0; k < c.bytes && byte < t.dx.size(); ++k, ++byte)
                    a += t.dx[byte];
                advances.push_back(a * m_ax);
            }
        }
        double width = 0;
        if (!advances.empty()) {
            for (double a : advances)
                width += a;
        } else {
            width = fm.horizontalAdvance(text);
        }

        // With this alignment bit the text starts at the current position and the record's own
        // point is not used.
        QPointF at = (m_dc.textAlign & 1) ? map(m_dc.current.x(), m_dc.current.y()) : map(t.p);
        double x0 = 0;
        switch (m_dc.textAlign & 6) {
        case 2: // TA_RIGHT
            x0 = -width;
            break;
        case 6: // TA_CENTER
            x0 = -width / 2;
            break;
        default:
            break;
        }
        // Text is drawn from its baseline, so the reference point is shifted: down by the ascent
        // when it marks the top, up by the descent when it marks the bottom.
        double base = 0;
        switch (m_dc.textAlign & 24) {
        case 8: // TA_BOTTOM
            base = -fm.descent();
            break;
        case 24: // TA_BASELINE
            break;
        default: // TA_TOP
            base = fm.ascent();
            break;
        }

        m_p.setTransform(m_baseTransform);
        // Clip, rotation, font and pen are to last for this text only. The rectangle is handled
        // before the painter is moved, because it is in target coordinates and does not turn with
        // the text.
        m_p.save();
        if (t.hasRect) {
            QRectF box = mapRect(t.rect);
            if (t.options & 0x0002)
                m_p.fillRect(box, m_dc.bkColor);
            if (t.options & 0x0004)
                m_p.setClipRect(box, Qt::IntersectClip);
        }
        if (!text.isEmpty()) {
            m_p.translate(at);
            // Given in tenths of a degree counter-clockwise, while QPainter turns clockwise: 900
            // becomes -90.
            if (m_dc.font.f.escapement != 0)
                m_p.rotate(-m_dc.font.f.escapement / 10.0);
            // In a mirrored mapping the advances, and with them width, are negative, hence the
            // minimum and the absolute value.
            if (m_dc.bkMode == 2)
                m_p.fillRect(QRectF(std::min(x0, x0 + width), base - fm.ascent(), std::abs(width),
                                    fm.ascent() + fm.descent()),
                             m_dc.bkColor);
            m_p.setFont(font);
            m_p.setPen(m_dc.textColor);
            if (advances.empty()) {
                m_p.drawText(QPointF(x0, base), text);
            } else {
                double x = x0;
                for (std::size_t i = 0; i < chars.size(); ++i) {
                    // Each character is placed by the file's distances, so the line keeps its
                    // length even when a substituted font has other widths.
                    m_p.drawText(QPointF(x, base), QString::fromStdString(chars[i].utf8));
                    x += advances[i];
                }
            }
        }
        m_p.restore();
        // The width is in target units and is turned back into logical ones for the stored
        // position.
        if (m_dc.textAlign & 1) // TA_UPDATECP
            m_dc.current += QPointF(m_ax != 0 ? width / m_ax : 0, 0);
    }

    const File& m_file;
    QPainter& m_p;
    QRectF m_target;
    const FaceLookup& m_faces;
    QPointF m_frameOrg, m_frameExt;
    // The caller's transform, put back before drawing so that target coordinates mean the same
    // throughout.
    QTransform m_baseTransform;
    bool m_raster = false;
    QPainterPath m_batch;
    QColor m_batchColor;
    double m_maxLength = 0;
    Dc m_dc;
    std::vector<Dc> m_saved;
    // An empty entry is a free slot, and the index is the number the records use.
    std::vector<std::optional<Object>> m_objects;
    // The combined mapping from logical to target units. It is derived from the origins, extents
    // and mode in m_dc, so whatever changes those must call updateTransform.
    double m_ax = 1, m_ay = 1, m_bx = 0, m_by = 0;
};

} // namespace

void WmfPainter::Play(const File& file, QPainter& painter, const QRectF& target,
                      const FaceLookup& faces) {
    // Without a frame there is nothing to scale from, so neither that case nor an empty target
    // touches the painter.
    std::optional<Rect> frame = Frame(file);
    if (!frame || target.isEmpty())
        return;
    Player(file, painter, target, *frame, faces).run();
}

QString WmfPainter::SubstituteFace(const QString& face, std::uint8_t charset,
                                   std::uint8_t pitchAndFamily, const FaceLookup& faces) {
    // Without a lookup the name is passed on unchanged. With one, the face itself comes first, and
    // substitutes are tried only when it is not installed.
    if (!faces)
        return face;
    QString resolved = faces(face);
    if (!resolved.isEmpty())
        return resolved;
    // Returns the first name in the list that is installed, so the lists run from best to least
    // suitable.
    auto first = [&faces](std::span<const std::string_view> names) {
        for (std::string_view n : names) {
            QString r = faces(QString::fromUtf8(n.data(), qsizetype(n.size())));
            if (!r.isEmpty())
                return r;
        }
        return QString();
    };
    // The faces these files were drawn with, and their metric twins.
    const QString f = face.normalized(QString::NormalizationForm_KC).toLower().remove(u' ');
    using namespace model;
    // The compatibility form turns full-width letters and half-width katakana into their usual
    // forms, so "Ｐ 明朝" is compared as "p明朝" and one spelling of each name is enough.
    const bool proportional = f.contains(u"pゴシック") || f.contains(u"p明朝") ||
                              f.contains(u"pgothic") || f.contains(u"pmincho") ||
                              f.contains(u"uigothic") || f.contains(u"uiゴシック");
    const bool mincho = f.contains(u"明朝") || f.contains(u"mincho");
    const bool gothic = f.contains(u"ゴシック") || f.contains(u"gothic");
    QString r;
    const std::string_view gothicFaces[] = {GothicTwin}, minchoFaces[] = {MinchoTwin};
    // A proportional face falls back to the fixed-width twin of the same style when its own is
    // missing.
    const std::string_view pGothicFaces[] = {PGothicTwin, GothicTwin};
    const std::string_view pMinchoFaces[] = {PMinchoTwin, MinchoTwin};
    const int family = pitchAndFamily & 0xF0;
    if (mincho) {
        r = proportional ? first(pMinchoFaces) : first(minchoFaces);
    } else if (gothic) {
        r = proportional ? first(pGothicFaces) : first(gothicFaces);
    } else if (charset == 128 || charset == 1) {
        // Unknown Japanese face: by its family.
        r = family == 0x10 ? first(minchoFaces) : first(gothicFaces);
    } else if (charset != 2) {
        // A Latin face that is not installed: its metric twins, else the
        // fallbacks of its family and pitch. Left to the system, the choice
        // would follow the user's locale (a Japanese fixed-width face under
        // ja_JP). Symbol faces keep their own mapping.
        std::span<const std::string_view> names = LatinSubstitutes(face.trimmed().toStdString());
        if (names.empty()) {
            // The low two bits hold the pitch. A value of 0x01 gives a fixed-width fallback, while
            // 0x11 stays with the serif faces, because that family is tested first.
            const bool fixedPitch = (pitchAndFamily & 0x03) == 1;
            names = LatinFallbacks(family == 0x10                 ? LatinStyle::Serif
                                   : family == 0x30 || fixedPitch ? LatinStyle::Mono
                                                                  : LatinStyle::Sans);
        }
        r = first(names);
    }
    // When no substitute is installed the asked name is kept and the choice is left to Qt.
    return r.isEmpty() ? face : r;
}

} // namespace mimosa::imaging
