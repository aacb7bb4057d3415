#pragma once
// Plays validated metafile records onto a QPainter, the way the graphics
// device interface the files were written for would draw them.
#include "imaging/FaceLookup.h"
#include "imaging/WmfRecords.h"

#include <QRectF>

class QPainter;

namespace mimosa::imaging {

class WmfPainter {
public:
    // Draws the file so that its frame (wmf::Frame) fills target, clipped to
    // target. Draws nothing for a file without an extent. Text faces are
    // found through faces.
    static void Play(const wmf::File& file, QPainter& painter, const QRectF& target,
                     const FaceLookup& faces = {});

    // The face Qt should use for a face name stored in a metafile: the face
    // itself when installed, else the installed face closest to it (asked
    // of faces; an empty lookup keeps the face as stored).
    static QString SubstituteFace(const QString& face, std::uint8_t charset,
                                  std::uint8_t pitchAndFamily, const FaceLookup& faces);
};

} // namespace mimosa::imaging
