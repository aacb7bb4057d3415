#pragma once
// Plays validated metafile records onto a QPainter, the way the graphics
// device interface the files were written for would draw them.
#include "imaging/WmfRecords.h"

#include <QRectF>

class QPainter;

namespace mimosa::imaging {

class WmfPainter {
public:
    // Draws the file so that its frame (wmf::Frame) fills target, clipped to
    // target. Draws nothing for a file without an extent.
    static void Play(const wmf::File& file, QPainter& painter, const QRectF& target);

    // The face Qt should use for a face name stored in a metafile: the face
    // itself when installed, else the installed face closest to it.
    static QString SubstituteFace(const QString& face, std::uint8_t charset,
                                  std::uint8_t pitchAndFamily);
};

} // namespace mimosa::imaging
