#pragma once
// The five imaging calls that put the card's background bitmap on a printer
// page: load a bitmap file, open the job and its page, draw the image scaled
// into a rectangle in tenths of a millimetre, close page and job, release the
// image. Handles are small integers; 0 means failure.
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>

class QWidget;

namespace mimosa::imaging {

// What the calls need of a printer: its resolution and one page to draw on.
class ImgKitTarget {
public:
    virtual ~ImgKitTarget() = default;
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    // Opens the job and its one page; false when it cannot be opened.
    virtual bool startJob() = 0;
    // Draws image scaled into the rectangle (device pixels, origin at the
    // printable area's corner); false when nothing was drawn.
    virtual bool drawImage(const QRectF& devicePixels, const QImage& image) = 0;
    // Completes the page and the job; false when the job failed.
    virtual bool endJob() = 0;
};

// Left, top, right, bottom in tenths of a millimetre from the printable
// area's top-left corner.
struct ImgKitRect {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

using ImgKitHandle = std::int16_t;

ImgKitHandle ImgKitFileLoad(const QString& path, const QString& = {}, const QString& = {});
std::int16_t ImgKitPrintStart(ImgKitTarget* dc, const QString& = {});
// Non-zero when the image was printed.
std::int16_t ImgKitPrint(QWidget* window, ImgKitTarget* dc, ImgKitHandle image,
                         const ImgKitRect& rect, std::int16_t flag = 0);
std::int16_t ImgKitPrintEnd(ImgKitTarget* dc);
std::int16_t ImgKitMemFree(ImgKitHandle image);

// Owns one loaded image and releases it when it goes, on every way out.
class ImgKitImage {
public:
    explicit ImgKitImage(ImgKitHandle handle) : m_handle(handle) {}
    ~ImgKitImage() {
        if (m_handle != 0)
            ImgKitMemFree(m_handle);
    }
    ImgKitImage(const ImgKitImage&) = delete;
    ImgKitImage& operator=(const ImgKitImage&) = delete;

    ImgKitHandle handle() const { return m_handle; }
    explicit operator bool() const { return m_handle != 0; }

private:
    ImgKitHandle m_handle;
};

// Images currently held (for tests and leak checks).
int ImgKitHeldImages();

// Told by WriteBmp: the file at path now holds exactly these bytes. A load of
// that file, untouched since, takes them without reading it back.
void ImgKitNoteWritten(const QString& path, const QByteArray& bytes);

} // namespace mimosa::imaging
