#include "imaging/Picture.h"

#include "imaging/ImgKit.h"

#include "imaging/WmfPainter.h"
#include "imaging/WmfParser.h"
#include "model/AtomicFile.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <list>

namespace mimosa::imaging {

namespace {

// Larger files are not pictures anyone would put behind a card.
constexpr qint64 MaxPictureBytes = qint64(256) << 20;

class BitmapPicture final : public Picture {
public:
    explicit BitmapPicture(QImage image) : m_image(std::move(image)) {}
    bool isMetafile() const override { return false; }
    void draw(QPainter& painter, const QRectF& target) const override {
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        painter.drawImage(target.topLeft(), m_image);
        painter.restore();
    }
    void drawStretched(QPainter& painter, const QRectF& target) const override {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, m_image);
        painter.restore();
    }

private:
    QImage m_image;
};

class MetafilePicture final : public Picture {
public:
    MetafilePicture(wmf::File file, FaceLookup faces)
        : m_file(std::move(file)), m_faces(std::move(faces)) {}
    bool isMetafile() const override { return true; }
    void draw(QPainter& painter, const QRectF& target) const override {
        WmfPainter::Play(m_file, painter, target, m_faces);
    }
    void drawStretched(QPainter& painter, const QRectF& target) const override {
        WmfPainter::Play(m_file, painter, target, m_faces);
    }

private:
    wmf::File m_file;
    FaceLookup m_faces;
};

quint32 Le32(const QByteArray& b, qsizetype at) {
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) |
           (quint32(quint8(b[at + 2])) << 16) | (quint32(quint8(b[at + 3])) << 24);
}

// What a Windows bitmap file holds of its rows: Qt's reader stops at the end
// of the data and leaves the rows it did not reach undefined (black, as a
// rule), which would hide every black text of the card.
struct BitmapRows {
    enum class Kind { Complete, Cut, Unreadable } kind = Kind::Complete;
    int present = 0;      // whole rows in the file (Cut)
    bool bottomUp = true; // the file's first row is the picture's last
};

BitmapRows bitmapRows(const QByteArray& b) {
    BitmapRows rows;
    constexpr qsizetype FileHeader = 14;
    if (b.size() < FileHeader + 16 || b[0] != 'B' || b[1] != 'M')
        return rows;
    const qint64 dataStart = Le32(b, 10);
    const quint32 infoSize = Le32(b, 14);
    qint64 width = 0, height = 0;
    quint32 bits = 0, compression = 0, imageSize = 0;
    if (infoSize == 12) { // BITMAPCOREHEADER
        width = quint16(Le32(b, 18));
        height = quint16(Le32(b, 20));
        bits = quint16(Le32(b, 24));
    } else if (infoSize >= 40 && b.size() >= FileHeader + 40) {
        width = qint32(Le32(b, 18));
        height = qint32(Le32(b, 22));
        bits = quint16(Le32(b, 28));
        compression = Le32(b, 30);
        imageSize = Le32(b, 34);
    } else {
        return rows;
    }
    rows.bottomUp = height > 0;
    height = std::abs(height);
    const qint64 available = b.size() - dataStart;
    switch (compression) {
    case 0: // BI_RGB
    case 3: // BI_BITFIELDS
    case 6: // BI_ALPHABITFIELDS
    {
        const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
        if (stride <= 0 || height <= 0)
            return rows;
        const qint64 present = available > 0 ? available / stride : 0;
        if (present < height) {
            rows.kind = BitmapRows::Kind::Cut;
            rows.present = int(present);
        }
        return rows;
    }
    case 1: // BI_RLE8
    case 2: // BI_RLE4
        // Which rows a cut run-length picture reached cannot be told.
        if (imageSize == 0 || available < qint64(imageSize))
            rows.kind = BitmapRows::Kind::Unreadable;
        return rows;
    default:
        return rows;
    }
}

// The rows a cut bitmap file does not hold become white.
QImage whiteWhereMissing(QImage image, const BitmapRows& rows) {
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    const int h = image.height();
    const int present = std::clamp(rows.present, 0, h);
    const int from = rows.bottomUp ? 0 : present;
    const int to = rows.bottomUp ? h - present : h;
    for (int y = from; y < to; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), qRgb(255, 255, 255));
    return image;
}

void PutLe16(QByteArray& b, int at, quint16 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void PutLe32(QByteArray& b, int at, quint32 v) {
    PutLe16(b, at, quint16(v & 0xFFFF));
    PutLe16(b, at + 2, quint16(v >> 16));
}

} // namespace

std::shared_ptr<const Picture> Picture::Load(const std::string& path, FaceLookup faces) {
    // Only a regular file: a name that leads to a device or a FIFO is never
    // read.
    const std::optional<std::string> read =
        model::ReadRegularFile(path, std::size_t(MaxPictureBytes)).bytes;
    if (!read)
        return nullptr;
    const QByteArray bytes = QByteArray::fromRawData(read->data(), qsizetype(read->size()));
    std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       std::size_t(bytes.size()));
    if (wmf::LooksLikeMetafile(span)) {
        std::optional<wmf::File> wmf = wmf::Parse(span);
        if (!wmf || !wmf::Frame(*wmf))
            return nullptr;
        return std::make_shared<MetafilePicture>(std::move(*wmf), std::move(faces));
    }
    const BitmapRows rows = bitmapRows(bytes);
    QImage image;
    if (rows.kind == BitmapRows::Kind::Unreadable || !image.loadFromData(bytes))
        return nullptr;
    if (rows.kind == BitmapRows::Kind::Cut)
        image = whiteWhereMissing(std::move(image), rows);
    return std::make_shared<BitmapPicture>(std::move(image));
}

QImage RenderBackground(const Picture* picture, QSize pixels, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image(QSize(qRound(pixels.width() * ratio), qRound(pixels.height() * ratio)),
                 QImage::Format_RGB32);
    // The painter then works in the drawing area's pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    if (picture && !pixels.isEmpty()) {
        QPainter p(&image);
        // Every device pixel, even when the ratio leaves a part of one over.
        picture->draw(p, QRectF(0, 0, image.width() / ratio, image.height() / ratio));
    }
    return image;
}

QImage RenderStretched(const Picture* picture, QSize pixels) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (picture && !pixels.isEmpty()) {
        QPainter p(&image);
        picture->drawStretched(p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    return image;
}

namespace {

QByteArray encodeBmp(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    const int rowBytes = ((w * 3) + 3) & ~3;
    const quint32 pixelBytes = quint32(rowBytes) * quint32(h);
    const int headerBytes = 14 + 40;
    QByteArray out(headerBytes + int(pixelBytes), '\0');
    // BITMAPFILEHEADER
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out, 2, quint32(headerBytes) + pixelBytes);
    PutLe32(out, 10, headerBytes);
    // BITMAPINFOHEADER: 24 bits, no compression, rows bottom-up
    PutLe32(out, 14, 40);
    PutLe32(out, 18, quint32(w));
    PutLe32(out, 22, quint32(h));
    PutLe16(out, 26, 1);
    PutLe16(out, 28, 24);
    PutLe32(out, 30, 0);
    PutLe32(out, 34, pixelBytes);
    const quint32 ppm = quint32(image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780);
    PutLe32(out, 38, ppm);
    PutLe32(out, 42, quint32(image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780));
    char* bits = out.data() + headerBytes;
    for (int y = 0; y < h; ++y) {
        const uchar* src = rgb.constScanLine(y);
        char* dst = bits + std::size_t(h - 1 - y) * std::size_t(rowBytes);
        for (int x = 0; x < w; ++x) {
            dst[x * 3] = char(src[x * 3 + 2]);
            dst[x * 3 + 1] = char(src[x * 3 + 1]);
            dst[x * 3 + 2] = char(src[x * 3]);
        }
    }
    return out;
}

// The files of the last few images: a print run writes the same few
// backgrounds again and again.
QByteArray bmpBytes(const QImage& image) {
    constexpr std::size_t kept = 4;
    static std::list<std::pair<qint64, QByteArray>> recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->first == image.cacheKey()) {
            recent.splice(recent.begin(), recent, it);
            return it->second;
        }
    }
    recent.emplace_front(image.cacheKey(), encodeBmp(image));
    if (recent.size() > kept)
        recent.pop_back();
    return recent.front().second;
}

} // namespace

bool WriteBmp(const QImage& image, const std::string& path) {
    if (image.isNull())
        return false;
    const QByteArray out = bmpBytes(image);
    // No flush to disk: the file is made again at every print.
    const bool written = static_cast<bool>(model::WriteFileAtomic(
        path, std::string_view(out.constData(), std::size_t(out.size())), {.flushToDisk = false}));
    // What is there now, if anything, is what we wrote or none of ours.
    ImgKitNoteWritten(QString::fromStdString(path), written ? out : QByteArray());
    return written;
}

} // namespace mimosa::imaging
