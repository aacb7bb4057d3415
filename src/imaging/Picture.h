#pragma once
// A background picture: a Windows metafile (drawn scaled to the whole target)
// or a bitmap (drawn at its own pixel size from the top-left corner).
#include "imaging/FaceLookup.h"

#include <QImage>
#include <QRectF>

#include <memory>
#include <string>

class QPainter;

namespace mimosa::imaging {

class Picture {
public:
    // path is a UTF-8 file name. A metafile is recognised by its bytes
    // (placeable key 0x9AC6CDD7 or a standard header), anything else is read
    // as a bitmap. Null when the file is missing or cannot be read as either
    // kind; a damaged metafile keeps the records before the damage. A
    // metafile's text faces are found through faces whenever it is drawn.
    static std::shared_ptr<const Picture> Load(const std::string& path, FaceLookup faces = {});

    virtual ~Picture() = default;
    virtual bool isMetafile() const = 0;
    // Draws into target (a metafile fills it; a bitmap keeps its pixel size
    // at target's top-left, clipped to target).
    virtual void draw(QPainter& painter, const QRectF& target) const = 0;
    // Draws the picture stretched to fill target, whatever its kind.
    virtual void drawStretched(QPainter& painter, const QRectF& target) const = 0;
};

// The drawing area's background: a white image of the given pixel size with
// the picture drawn on it (none: white only). With a device pixel ratio the
// image has that many device pixels to each of those pixels, and a bitmap
// still covers one of them with each of its own, as it does on paper.
QImage RenderBackground(const Picture* picture, QSize pixels, qreal devicePixelRatio = 1.0);

// The picture stretched to fill the whole image, whatever its kind (the
// settings dialog's preview area).
QImage RenderStretched(const Picture* picture, QSize pixels);

// Writes a Windows bitmap file (24-bit, bottom-up rows) to path (UTF-8);
// false when it cannot be written. The file is replaced only once the new one
// is complete.
bool WriteBmp(const QImage& image, const std::string& path);

} // namespace mimosa::imaging
