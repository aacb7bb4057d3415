#include "imaging/ImgKit.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <limits>
#include <list>
#include <map>
#include <sys/stat.h>

namespace mimosa::imaging {

namespace {

struct Store {
    std::map<ImgKitHandle, QImage> images;
    ImgKitHandle next = 1;
};

Store& store() {
    static Store s;
    return s;
}

ImgKitHandle freeHandle() {
    Store& s = store();
    for (int tries = 0; tries < 0x7FFF; ++tries) {
        ImgKitHandle h = s.next;
        s.next = s.next == 0x7FFF ? 1 : static_cast<ImgKitHandle>(s.next + 1);
        if (!s.images.count(h))
            return h;
    }
    return 0;
}

// The last few files decoded, by their bytes: a print run writes and loads
// the same few backgrounds again and again, and the same bytes always decode
// to the same image.
QImage decodeBmp(const QByteArray& bytes) {
    constexpr std::size_t kept = 4;
    static std::list<std::pair<QByteArray, QImage>> recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->first.size() == bytes.size() &&
            (it->first.constData() == bytes.constData() || it->first == bytes)) {
            recent.splice(recent.begin(), recent, it);
            return it->second;
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "BMP");
    QImage image = reader.read();
    if (image.isNull())
        return image;
    recent.emplace_front(bytes, image);
    if (recent.size() > kept)
        recent.pop_back();
    return image;
}

// The file a print wrote last, as the file system knows it, and its bytes.
struct WrittenFile {
    struct stat st {};
    QByteArray bytes;
};

WrittenFile& lastWritten() {
    static WrittenFile w;
    return w;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    auto same = [](const auto& x, const auto& y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           same(a.st_mtim, b.st_mtim) && same(a.st_ctim, b.st_ctim);
}

// The whole file. The one WriteBmp has just written, untouched since, is not
// read back; any other is read into a buffer that keeps its memory from one
// call to the next.
bool readFile(const QString& path, QByteArray& bytes) {
    static QByteArray buffer;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    struct stat st {};
    const WrittenFile& written = lastWritten();
    if (::fstat(file.handle(), &st) == 0 && !written.bytes.isEmpty() && sameFile(st, written.st)) {
        bytes = written.bytes;
        return true;
    }
    const qint64 size = file.size();
    if (size <= 0 || size > std::numeric_limits<int>::max() / 2)
        return false;
    buffer.resize(static_cast<qsizetype>(size));
    if (file.read(buffer.data(), size) != size)
        return false;
    bytes = buffer;
    return true;
}

} // namespace

void ImgKitNoteWritten(const QString& path, const QByteArray& bytes) {
    WrittenFile& w = lastWritten();
    w.bytes.clear();
    if (::stat(QFile::encodeName(path).constData(), &w.st) == 0 && w.st.st_size == bytes.size())
        w.bytes = bytes;
}

ImgKitHandle ImgKitFileLoad(const QString& path, const QString&, const QString&) {
    QByteArray bytes;
    if (!readFile(path, bytes))
        return 0;
    QImage image = decodeBmp(bytes);
    if (image.isNull())
        return 0;
    ImgKitHandle h = freeHandle();
    if (h != 0)
        store().images.emplace(h, std::move(image));
    return h;
}

std::int16_t ImgKitPrintStart(ImgKitTarget* dc, const QString&) {
    return dc && dc->startJob() ? 1 : 0;
}

std::int16_t ImgKitPrint(QWidget*, ImgKitTarget* dc, ImgKitHandle image, const ImgKitRect& r,
                         std::int16_t) {
    auto it = store().images.find(image);
    if (!dc || it == store().images.end())
        return 0;
    // Tenths of a millimetre to device pixels.
    const double kx = dc->dpiX() / 254.0;
    const double ky = dc->dpiY() / 254.0;
    const QRectF target(QPointF(r.left * kx, r.top * ky), QPointF(r.right * kx, r.bottom * ky));
    if (target.width() <= 0 || target.height() <= 0)
        return 0;
    return dc->drawImage(target, it->second) ? 1 : 0;
}

std::int16_t ImgKitPrintEnd(ImgKitTarget* dc) {
    return dc && dc->endJob() ? 1 : 0;
}

std::int16_t ImgKitMemFree(ImgKitHandle image) {
    return store().images.erase(image) ? 1 : 0;
}

int ImgKitHeldImages() {
    return static_cast<int>(store().images.size());
}

} // namespace mimosa::imaging
