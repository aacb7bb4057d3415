#include "imaging/Picture.h"

#include <QPainter>

namespace mimosa::imaging {

namespace {
class BitmapPicture final : public Picture {
public:
    explicit BitmapPicture(QImage image) : m_image(std::move(image)) {}
    bool isMetafile() const override { return false; }
    void draw(QPainter& painter, const QRectF& target) const override {
        painter.save();
        painter.setClipRect(target);
        painter.drawImage(target.topLeft(), m_image);
        painter.restore();
    }

private:
    QImage m_image;
};
} // namespace

std::shared_ptr<const Picture> Picture::Load(const std::string& path) {
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return nullptr;
    return std::make_shared<BitmapPicture>(std::move(image));
}

QImage RenderBackground(const Picture* picture, QSize pixels) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (picture) {
        QPainter p(&image);
        picture->draw(p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    return image;
}

QImage RenderStretched(const Picture* picture, QSize pixels) {
    // First version: bitmaps are drawn at their own size.
    return RenderBackground(picture, pixels);
}

bool WriteBmp(const QImage& image, const std::string& path) {
    return image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "BMP");
}

} // namespace mimosa::imaging
