// Loading background pictures, the drawing rules of the card's drawing area,
// the bitmap file printing writes, and the three shipped backgrounds.
#include "imaging/Picture.h"
#include "ui/FontService.h"

#include "WmfBuilder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace mimosa::test {

using namespace mimosa::imaging;

namespace {

const QSize CardPixels(561, 393);

std::string WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path.toStdString();
}

quint32 Le32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) |
           (quint32(quint8(b[at + 2])) << 16) | (quint32(quint8(b[at + 3])) << 24);
}
quint16 Le16(const QByteArray& b, int at) {
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

// Relative luminance (WCAG) and the contrast of white text on a colour.
double Luminance(QColor c) {
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}
double ContrastWithWhite(QColor c) {
    return 1.05 / (Luminance(c) + 0.05);
}

QString Background(int n) {
    return QStringLiteral(MIMOSA_APP_DIR "/BG0%1.WMF").arg(n);
}

// A card point in twips to a pixel of the 561 x 393 background.
QPoint Px(int x, int y) {
    return QPoint(x / 15, y / 15);
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void metafileFillsTheWholeTarget() {
        QTemporaryDir dir;
        WmfBuilder b = WmfBuilder::Placeable(100, 50);
        b.nullPen().solidBrush(255, 0, 0).select(0).select(1).rectangle(50, 25, 100, 50);
        auto pic = Picture::Load(WriteFile(dir, "A.WMF", QByteArray::fromStdString(b.bytes())));
        QVERIFY(pic);
        QVERIFY(pic->isMetafile());
        QImage img = RenderBackground(pic.get(), CardPixels);
        QCOMPARE(img.size(), CardPixels);
        // The lower-right quarter of the frame is the lower-right quarter of the card.
        QCOMPARE(img.pixel(285, 200) & 0xFFFFFF, 0xFF0000u);
        QCOMPARE(img.pixel(560, 392) & 0xFFFFFF, 0xFF0000u);
        QCOMPARE(img.pixel(275, 190) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(RenderStretched(pic.get(), QSize(20, 10)).pixel(15, 7) & 0xFFFFFF, 0xFF0000u);
    }

    void standardMetafileWithoutPlaceableHeader() {
        QTemporaryDir dir;
        std::string bytes = WmfBuilder::Placeable(100, 50)
                                .nullPen()
                                .solidBrush(0, 0, 255)
                                .select(0)
                                .select(1)
                                .rectangle(0, 0, 50, 50)
                                .bytes()
                                .substr(22);
        auto pic = Picture::Load(WriteFile(dir, "S.WMF", QByteArray::fromStdString(bytes)));
        QVERIFY(pic);
        QImage img = RenderBackground(pic.get(), QSize(100, 50));
        QCOMPARE(img.pixel(10, 10) & 0xFFFFFF, 0x0000FFu);
        QCOMPARE(img.pixel(60, 10) & 0xFFFFFF, 0xFFFFFFu);
    }

    // A bitmap keeps its own pixel size from the top-left corner; what it
    // does not cover stays white. Stretched, it fills the target.
    void bitmapAtItsOwnSize() {
        QTemporaryDir dir;
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(QColor(0, 128, 0));
        const QString path = dir.filePath("SMALL.BMP");
        QVERIFY(small.save(path, "BMP"));
        auto pic = Picture::Load(path.toStdString());
        QVERIFY(pic);
        QVERIFY(!pic->isMetafile());
        QImage img = RenderBackground(pic.get(), CardPixels);
        QCOMPARE(img.pixel(39, 29) & 0xFFFFFF, 0x008000u);
        QCOMPARE(img.pixel(40, 10) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(img.pixel(10, 30) & 0xFFFFFF, 0xFFFFFFu);
        QImage stretched = RenderStretched(pic.get(), QSize(137, 97));
        QCOMPARE(stretched.pixel(136, 96) & 0xFFFFFF, 0x008000u);
        // A bitmap larger than the card is cut at its edges.
        QImage big(800, 600, QImage::Format_RGB32);
        big.fill(Qt::black);
        QVERIFY(big.save(dir.filePath("BIG.PNG")));
        auto bigPic = Picture::Load(dir.filePath("BIG.PNG").toStdString());
        QVERIFY(bigPic);
        QCOMPARE(RenderBackground(bigPic.get(), CardPixels).pixel(560, 392) & 0xFFFFFF, 0u);
    }

    // On a scaled screen the preview renders more device pixels, but a
    // bitmap still covers the same part of the card as on paper.
    void scaledScreenKeepsTheCardsProportions() {
        QTemporaryDir dir;
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(QColor(0, 128, 0));
        const QString path = dir.filePath("SMALL.BMP");
        QVERIFY(small.save(path, "BMP"));
        auto bitmap = Picture::Load(path.toStdString());
        WmfBuilder b = WmfBuilder::Placeable(100, 50);
        b.nullPen().solidBrush(255, 0, 0).select(0).select(1).rectangle(50, 25, 100, 50);
        auto metafile =
            Picture::Load(WriteFile(dir, "A.WMF", QByteArray::fromStdString(b.bytes())));
        QVERIFY(bitmap && metafile);
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            const QImage img = RenderBackground(bitmap.get(), CardPixels, ratio);
            QCOMPARE(img.size(), QSize(qRound(561 * ratio), qRound(393 * ratio)));
            QCOMPARE(img.devicePixelRatio(), ratio);
            const int w = qRound(40 * ratio), h = qRound(30 * ratio);
            QCOMPARE(img.pixel(w - 1, h - 1) & 0xFFFFFF, 0x008000u);
            QCOMPARE(img.pixel(w, 5) & 0xFFFFFF, 0xFFFFFFu);
            QCOMPARE(img.pixel(5, h) & 0xFFFFFF, 0xFFFFFFu);
            const QImage wmf = RenderBackground(metafile.get(), CardPixels, ratio);
            QCOMPARE(wmf.pixel(wmf.width() - 1, wmf.height() - 1) & 0xFFFFFF, 0xFF0000u);
            QCOMPARE(wmf.pixel(qRound(275 * ratio), qRound(190 * ratio)) & 0xFFFFFF, 0xFFFFFFu);
            QCOMPARE(wmf.pixel(qRound(286 * ratio), qRound(200 * ratio)) & 0xFFFFFF, 0xFF0000u);
        }
    }

    // A bitmap file cut short keeps the rows it holds; the rows it lost are
    // white, so the card's black texts stay readable.
    void cutBitmapIsWhiteWhereRowsAreMissing_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("topDown");
        QTest::newRow("24-bit") << int(QImage::Format_RGB888) << false;
        QTest::newRow("32-bit") << int(QImage::Format_RGB32) << false;
        QTest::newRow("8-bit palette, black first") << int(QImage::Format_Indexed8) << false;
        QTest::newRow("24-bit, rows top down") << int(QImage::Format_RGB888) << true;
    }
    void cutBitmapIsWhiteWhereRowsAreMissing() {
        QFETCH(int, format);
        QFETCH(bool, topDown);
        QImage full(40, 30, QImage::Format_RGB32);
        full.fill(QColor(0, 0, 160));
        QImage source = full;
        if (format == QImage::Format_Indexed8)
            source =
                full.convertToFormat(QImage::Format_Indexed8, {qRgb(0, 0, 0), qRgb(0, 0, 160)});
        else
            source = full.convertToFormat(QImage::Format(format));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(source.save(&buffer, "BMP"));
        if (topDown) { // the same uniform rows, stored from the top
            const qint32 h = -30;
            for (int i = 0; i < 4; ++i)
                bytes[22 + i] = char((quint32(h) >> (8 * i)) & 0xFF);
        }
        const int dataStart = int(Le32(bytes, 10));
        const int stride = (bytes.size() - dataStart) / 30;
        // Ten whole rows and a part of the eleventh are left.
        bytes.truncate(dataStart + 10 * stride + stride / 2);

        QTemporaryDir dir;
        auto pic = Picture::Load(WriteFile(dir, "CUT.BMP", bytes));
        QVERIFY(pic);
        const QImage img = RenderBackground(pic.get(), CardPixels);
        const int firstPresent = topDown ? 0 : 20; // rows of the picture the file holds
        for (int y = 0; y < 30; ++y) {
            const bool present = y >= firstPresent && y < firstPresent + 10;
            QCOMPARE(img.pixel(20, y) & 0xFFFFFF, present ? 0x0000A0u : 0xFFFFFFu);
        }
    }

    // A run-length bitmap cut short cannot say which rows it reached; it is
    // unreadable like any other bad picture (a white background).
    void cutRunLengthBitmapGivesNoPicture() {
        // 4 x 2 pixels, 8 bits, BI_RLE8: two runs of 4, end of line, end.
        QByteArray info(40, '\0');
        auto put32 = [](QByteArray& b, int at, quint32 v) {
            for (int i = 0; i < 4; ++i)
                b[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        const QByteArray data = QByteArray::fromHex("0401000004010000"
                                                    "0001");
        put32(info, 0, 40);
        put32(info, 4, 4);
        put32(info, 8, 2);
        put32(info, 12, 1 | (8 << 16)); // planes, bits
        put32(info, 16, 1);             // BI_RLE8
        put32(info, 20, quint32(data.size()));
        put32(info, 32, 2); // colours used
        const QByteArray palette = QByteArray::fromHex("00000000a0000000");
        QByteArray file(14, '\0');
        file[0] = 'B';
        file[1] = 'M';
        put32(file, 10, quint32(14 + info.size() + palette.size()));
        file += info + palette + data;
        put32(file, 2, quint32(file.size()));

        QTemporaryDir dir;
        QVERIFY(Picture::Load(WriteFile(dir, "RLE.BMP", file)));
        QVERIFY(!Picture::Load(WriteFile(dir, "CUTRLE.BMP", file.left(file.size() - 4))));
    }

    void unreadableFilesGiveNoPicture() {
        QTemporaryDir dir;
        QVERIFY(!Picture::Load(dir.filePath("MISSING.WMF").toStdString()));
        // A FIFO would wait for a writer: it is not opened at all.
        const QString fifo = dir.filePath(QStringLiteral("FIFO.BMP"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        QVERIFY(!Picture::Load(fifo.toStdString()));
        QVERIFY(!Picture::Load(dir.path().toStdString()));
        QVERIFY(!Picture::Load(WriteFile(dir, "EMPTY.WMF", {})));
        QVERIFY(!Picture::Load(WriteFile(dir, "TEXT.BMP", "not a picture at all")));
        // A metafile header with nothing in it gives no extent to draw.
        WmfBuilder empty;
        QVERIFY(
            !Picture::Load(WriteFile(dir, "NONE.WMF", QByteArray::fromStdString(empty.bytes()))));
        // A cut metafile still draws its valid part.
        WmfBuilder cut = WmfBuilder::Placeable(10, 10);
        cut.nullPen().solidBrush(0, 0, 0).select(0).select(1).rectangle(0, 0, 10, 10);
        std::string bytes = cut.bytes();
        auto pic = Picture::Load(WriteFile(
            dir, "CUT.WMF", QByteArray::fromStdString(bytes.substr(0, bytes.size() - 3))));
        QVERIFY(pic);
        QCOMPARE(RenderBackground(pic.get(), QSize(10, 10)).pixel(5, 5) & 0xFFFFFF, 0u);
        QCOMPARE(RenderBackground(nullptr, QSize(4, 4)).pixel(3, 3) & 0xFFFFFF, 0xFFFFFFu);
    }

    // The bytes of the bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER,
    // 24-bit rows bottom-up, each padded to four bytes.
    void writeBmpBytes() {
        QTemporaryDir dir;
        QImage img(3, 2, QImage::Format_RGB32);
        img.setPixel(0, 0, qRgb(255, 0, 0));
        img.setPixel(1, 0, qRgb(0, 255, 0));
        img.setPixel(2, 0, qRgb(0, 0, 255));
        img.setPixel(0, 1, qRgb(1, 2, 3));
        img.setPixel(1, 1, qRgb(4, 5, 6));
        img.setPixel(2, 1, qRgb(7, 8, 9));
        const QString path = dir.filePath("temp.bmp");
        QVERIFY(WriteBmp(img, path.toStdString()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        const int rowBytes = 12; // 9 bytes of pixels + 3 of padding
        QCOMPARE(b.size(), 54 + rowBytes * 2);
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(Le32(b, 2), quint32(b.size()));
        QCOMPARE(Le32(b, 6), 0u);
        QCOMPARE(Le32(b, 10), 54u);
        QCOMPARE(Le32(b, 14), 40u);
        QCOMPARE(Le32(b, 18), 3u);
        QCOMPARE(Le32(b, 22), 2u); // positive: bottom-up
        QCOMPARE(Le16(b, 26), quint16(1));
        QCOMPARE(Le16(b, 28), quint16(24));
        QCOMPARE(Le32(b, 30), 0u);
        QCOMPARE(Le32(b, 34), quint32(rowBytes * 2));
        // First stored row is the image's bottom row, blue-green-red order.
        QCOMPARE(b.mid(54, 12), QByteArray("\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0", 12));
        QCOMPARE(b.mid(66, 12), QByteArray("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\0\0\0", 12));
        // And it reads back as the same picture.
        QImage back(path);
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), img);
    }

    void writeBmpOfTheCardSizeReplacesTheOldFile() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("temp.bmp").toStdString();
        QVERIFY(WriteBmp(QImage(10, 10, QImage::Format_RGB32), path));
        QImage card = RenderBackground(
            Picture::Load(Background(1).toStdString(), mimosa::ui::ResolveFace).get(), CardPixels);
        QVERIFY(WriteBmp(card, path));
        QFile f(QString::fromStdString(path));
        QCOMPARE(f.size(), qint64(54 + ((561 * 3 + 3) & ~3) * 393));
        QCOMPARE(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32), card);
    }

    void writeBmpFailureIsReported() {
        QTemporaryDir dir;
        QImage img(4, 4, QImage::Format_RGB32);
        QVERIFY(!WriteBmp(img, dir.filePath("no/such/folder/temp.bmp").toStdString()));
        QVERIFY(!WriteBmp(QImage(), dir.filePath("temp.bmp").toStdString()));
        QVERIFY(!QFile::exists(dir.filePath("temp.bmp")));
    }

    // The shipped backgrounds: a dark heading band behind the white kind
    // text, another colour for each kind, and light ground wherever the
    // black, red and blue card texts stand.
    void shippedBackgrounds() {
        QList<QColor> bands;
        for (int n = 1; n <= 3; ++n) {
            auto pic = Picture::Load(Background(n).toStdString(), mimosa::ui::ResolveFace);
            QVERIFY2(pic, qPrintable(Background(n)));
            QVERIFY(pic->isMetafile());
            QImage img = RenderBackground(pic.get(), CardPixels);
            // Behind the kind text (300, 300) .. (3330, 930): white bold
            // 30 pt needs a contrast of 4.5 (large text, the stricter level).
            for (QPoint p : {Px(400, 400), Px(1800, 600), Px(3200, 850)}) {
                QColor c = img.pixelColor(p);
                QVERIFY2(
                    ContrastWithWhite(c) >= 4.5,
                    qPrintable(
                        QString("BG0%1 at %2,%3: %4").arg(n).arg(p.x()).arg(p.y()).arg(c.name())));
            }
            bands << img.pixelColor(Px(1800, 600));
            // Where texts stand: layout, rent, station, fees, address,
            // facilities, remarks, company name, code, building name.
            const QPoint texts[] = {Px(2000, 1800), Px(6000, 1800), Px(2800, 2700), Px(6800, 2700),
                                    Px(7000, 3200), Px(2000, 3900), Px(6000, 4500), Px(2000, 5000),
                                    Px(1000, 5700), Px(7700, 5700), Px(5500, 600),  Px(7300, 1000)};
            for (QPoint p : texts) {
                QColor c = img.pixelColor(p);
                QVERIFY2(
                    Luminance(c) > 0.8,
                    qPrintable(
                        QString("BG0%1 at %2,%3: %4").arg(n).arg(p.x()).arg(p.y()).arg(c.name())));
            }
        }
        QVERIFY(bands[0] != bands[1] && bands[1] != bands[2] && bands[0] != bands[2]);
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::PictureTest)
#include "PictureTest.moc"
