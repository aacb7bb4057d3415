#pragma once
// The printer as a card sees it: one page of a known printable size and
// resolution, text set in a chosen font and colour with its top-left corner at
// a point, a rounded box, and the background bitmap (through the imaging
// calls). Coordinates are device pixels from the printable area's corner.
//
// QPrinterDevice (a job on a printer) and PdfPageDevice (a page of the run's
// PDF document) are the real ones; the tests' RecordingDevice (tests/support)
// keeps every call.
#include "imaging/ImgKit.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace mimosa::card {

struct PrintFont {
    QString face; // as the card names it; mapped to an installed font
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const PrintFont&) const = default;
};

class PrintDevice : public imaging::ImgKitTarget {
public:
    // Printable area, device pixels.
    virtual QSize printableSize() const = 0;

    virtual void setFont(const PrintFont& font) = 0;
    virtual void setTextColor(const QColor& color) = 0;
    // Device pixels of a text in the current font: the widest line and the
    // height of all its lines (lines end at CR LF; an empty text is one line
    // high and 0 wide).
    virtual QSizeF textSize(const QString& text) const = 0;
    // Device pixels from a line's top to its baseline in the current font.
    virtual double ascent() const = 0;
    // One line of text, its top-left corner at the point; transparent
    // background.
    virtual void drawText(const QPoint& topLeft, const QString& text) = 0;
    // From rect's top-left to its bottom-right, corners an ellipse of the
    // given width and height.
    virtual void drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight,
                                 int penWidth, const QColor& pen, const QColor& fill) = 0;

    // Why the job failed, for the user; empty when it did not (or nobody
    // knows).
    virtual QString failureReason() const { return {}; }
};

} // namespace mimosa::card
