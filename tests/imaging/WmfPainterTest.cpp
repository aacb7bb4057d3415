// Drawing metafiles: each trap of the format in a file of a few records,
// rendered one logical unit to one pixel.
#include "imaging/WmfPainter.h"
#include "imaging/WmfParser.h"
#include "ui/FontService.h"

#include "WmfBuilder.h"
#include "model/Cp932.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

namespace mimosa::test {

using namespace mimosa::imaging;
namespace ui = mimosa::ui;

namespace {

QImage Render(const std::string& bytes, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    auto file = wmf::Parse(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (file) {
        QPainter p(&img);
        WmfPainter::Play(*file, p, QRectF(QPointF(0, 0), QSizeF(size)), ui::ResolveFace);
    }
    return img;
}

QRgb At(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// The bounding box of pixels that are not white.
QRect Ink(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool AllWhite(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (At(img, x, y) != 0xFFFFFF)
                return false;
    return true;
}

std::string Sjis(const char* utf8) {
    return mimosa::model::cp932::fromUtf8(utf8);
}

} // namespace

class WmfPainterTest : public QObject {
    Q_OBJECT
private slots:
    // RECTANGLE (2, 2, 10, 10) covers pixels 2..9: the right and bottom
    // edges are exclusive, the outline lies on the last pixels inside.
    void rectangleRightAndBottomAreExclusive() {
        WmfBuilder b = WmfBuilder::Placeable(20, 20);
        b.nullPen().solidBrush(255, 0, 0).select(0).select(1).rectangle(2, 2, 10, 10);
        b.pen(0, 0, 0, 0, 0).select(2).rectangle(12, 2, 18, 8);
        QImage img = Render(b.bytes(), QSize(20, 20));
        QCOMPARE(At(img, 2, 2), 0xFF0000u);
        QCOMPARE(At(img, 9, 9), 0xFF0000u);
        QCOMPARE(At(img, 10, 5), 0xFFFFFFu);
        QCOMPARE(At(img, 5, 10), 0xFFFFFFu);
        QCOMPARE(At(img, 1, 5), 0xFFFFFFu);
        // Outlined: edges at 12 and 17, inside red, 18 untouched.
        QCOMPARE(At(img, 12, 5), 0x000000u);
        QCOMPARE(At(img, 17, 5), 0x000000u);
        QCOMPARE(At(img, 15, 5), 0xFF0000u);
        QCOMPARE(At(img, 18, 5), 0xFFFFFFu);
        QCOMPARE(At(img, 15, 7), 0x000000u);
        QCOMPARE(At(img, 15, 8), 0xFFFFFFu);
    }

    // Window and placeable frame: logical (100..300, 50..150) drawn into a
    // 20 x 10 image, one pixel per 10 units.
    void windowMapsOntoTheTarget() {
        WmfBuilder b;
        b.words(0x020B, {50, 100}).words(0x020C, {100, 200});
        b.nullPen().solidBrush(0, 0, 255).select(0).select(1).rectangle(150, 70, 250, 130);
        QImage img = Render(b.bytes(), QSize(20, 10));
        QCOMPARE(Ink(img), QRect(5, 2, 10, 6));
    }

    void viewportScalesTheWindow() {
        WmfBuilder b = WmfBuilder::Placeable(100, 100);
        b.words(0x0103, {8});
        b.words(0x020C, {10, 10});   // window 10 x 10
        b.words(0x020E, {100, 100}); // viewport 100 x 100
        b.nullPen().solidBrush(0, 0, 0).select(0).select(1).rectangle(1, 2, 3, 4);
        QImage img = Render(b.bytes(), QSize(100, 100));
        QCOMPARE(Ink(img), QRect(10, 20, 20, 20));
    }

    // A new object takes the lowest free slot, also one freed by DELETEOBJECT.
    void objectsTakeTheLowestFreeSlot() {
        WmfBuilder b = WmfBuilder::Placeable(10, 10, 3);
        b.nullPen();             // slot 0
        b.solidBrush(255, 0, 0); // slot 1
        b.solidBrush(0, 0, 255); // slot 2
        b.select(0).select(2);   // blue selected
        b.remove(1);             // slot 1 free
        b.solidBrush(0, 255, 0); // takes slot 1
        b.select(1).rectangle(0, 0, 10, 10);
        QImage img = Render(b.bytes(), QSize(10, 10));
        QCOMPARE(At(img, 5, 5), 0x00FF00u);
    }

    // Deleting the selected object does not change what is drawn; selecting
    // an empty slot changes nothing.
    void selectedObjectOutlivesItsSlot() {
        WmfBuilder b = WmfBuilder::Placeable(10, 10, 3);
        b.nullPen().solidBrush(255, 0, 0).select(0).select(1).remove(1).select(1);
        b.rectangle(0, 0, 10, 10);
        QImage img = Render(b.bytes(), QSize(10, 10));
        QCOMPARE(At(img, 5, 5), 0xFF0000u);
    }

    void restoreDcGoesBackRelativeOrAbsolute_data() {
        QTest::addColumn<QList<int>>("restores");
        QTest::addColumn<uint>("expected");
        // Brushes: red selected, save, green, save, blue, save, then restores.
        QTest::newRow("-1") << QList<int>{-1} << 0x0000FFu;
        QTest::newRow("-2") << QList<int>{-2} << 0x00FF00u;
        QTest::newRow("-1 twice") << QList<int>{-1, -1} << 0x00FF00u;
        QTest::newRow("-3") << QList<int>{-3} << 0xFF0000u;
        QTest::newRow("absolute 1") << QList<int>{1} << 0xFF0000u;
        QTest::newRow("absolute 2") << QList<int>{2} << 0x00FF00u;
        QTest::newRow("too deep ignored") << QList<int>{-4} << 0x000000u;
        QTest::newRow("zero ignored") << QList<int>{0} << 0x000000u;
    }
    void restoreDcGoesBackRelativeOrAbsolute() {
        QFETCH(QList<int>, restores);
        QFETCH(uint, expected);
        WmfBuilder b = WmfBuilder::Placeable(10, 10, 8);
        b.nullPen().select(0);
        b.solidBrush(255, 0, 0).select(1).saveDc();
        b.solidBrush(0, 255, 0).select(2).saveDc();
        b.solidBrush(0, 0, 255).select(3).saveDc();
        b.solidBrush(0, 0, 0).select(4);
        for (int r : restores)
            b.restoreDc(r);
        b.rectangle(0, 0, 10, 10);
        QCOMPARE(uint(At(Render(b.bytes(), QSize(10, 10)), 5, 5)), expected);
    }

    void clipRectangles() {
        WmfBuilder b = WmfBuilder::Placeable(20, 20);
        b.nullPen().solidBrush(0, 0, 0).select(0).select(1);
        b.saveDc().intersectClip(5, 5, 15, 15).excludeClip(8, 8, 12, 12);
        b.rectangle(0, 0, 20, 20);
        b.restoreDc(-1).rectangle(0, 18, 2, 20); // the clip is gone again
        QImage img = Render(b.bytes(), QSize(20, 20));
        QCOMPARE(At(img, 4, 10), 0xFFFFFFu);
        QCOMPARE(At(img, 5, 5), 0x000000u);
        QCOMPARE(At(img, 14, 14), 0x000000u);
        QCOMPARE(At(img, 15, 14), 0xFFFFFFu);
        QCOMPARE(At(img, 10, 10), 0xFFFFFFu);
        QCOMPARE(At(img, 7, 10), 0x000000u);
        QCOMPARE(At(img, 12, 10), 0x000000u);
        QCOMPARE(At(img, 1, 19), 0x000000u);
    }

    // A negative height is the em height; a positive one the cell height
    // (ascent + descent), so the same number gives smaller letters.
    void fontHeightNegativeIsEmPositiveIsCell() {
        auto render = [](int height) {
            WmfBuilder b = WmfBuilder::Placeable(200, 100);
            b.bkMode(1).textAlign(0).font(height, 0, "IPAGothic").select(0);
            b.textOut(10, 10, "H");
            return Ink(Render(b.bytes(), QSize(200, 100)));
        };
        QRect em = render(-60);
        QRect cell = render(60);
        QVERIFY(!em.isEmpty() && !cell.isEmpty());
        QFont f(WmfPainter::SubstituteFace("IPAGothic", 0, 0, ui::ResolveFace));
        f.setPixelSize(100);
        QFontMetricsF fm(f);
        const double ratio = 100.0 / (fm.ascent() + fm.descent());
        QVERIFY2(cell.height() < em.height(),
                 qPrintable(QString("%1 %2").arg(cell.height()).arg(em.height())));
        QVERIFY(std::abs(cell.height() - em.height() * ratio) <= 2.0);
        // The em glyph: a capital H is about 0.7 em.
        QVERIFY(em.height() > 35 && em.height() < 50);
    }

    // TEXTOUT in a SHIFTJIS_CHARSET font reads CP932: the same pixels as Qt
    // drawing the text itself.
    void shiftJisTextOut() {
        WmfBuilder b = WmfBuilder::Placeable(200, 60);
        b.bkMode(1).textAlign(24).textColor(0, 0, 0).font(-40, 128, "IPAGothic").select(0);
        b.textOut(10, 45, Sjis("日本語ｶﾅ"));
        QImage ours = Render(b.bytes(), QSize(200, 60));

        QImage ref(200, 60, QImage::Format_RGB32);
        ref.fill(Qt::white);
        {
            QPainter p(&ref);
            QFont f(WmfPainter::SubstituteFace("IPAGothic", 128, 0, ui::ResolveFace));
            f.setPointSizeF(40 * 72.0 / ref.logicalDpiY());
            f.setKerning(false);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QPointF(10, 45), QString::fromUtf8("日本語ｶﾅ"));
        }
        QVERIFY(!Ink(ours).isEmpty());
        QCOMPARE(Ink(ours), Ink(ref));
        // Read as Latin-1 it would be other glyphs in other places.
        WmfBuilder latin = WmfBuilder::Placeable(200, 60);
        latin.bkMode(1).textAlign(24).font(-40, 0, "IPAGothic").select(0);
        latin.textOut(10, 45, Sjis("日本語ｶﾅ"));
        QVERIFY(Ink(Render(latin.bytes(), QSize(200, 60))) != Ink(ref));
    }

    // Opaque background mode paints the text cell in the background colour.
    void opaqueTextBackground() {
        WmfBuilder b = WmfBuilder::Placeable(100, 40);
        b.words(0x0201, {}, WmfBuilder::color(0, 255, 0)); // SETBKCOLOR
        b.bkMode(2).textAlign(0).font(-20, 0, "IPAGothic").select(0).textOut(5, 5, ".");
        QImage img = Render(b.bytes(), QSize(100, 40));
        QCOMPARE(At(img, 6, 6), 0x00FF00u);
        QCOMPARE(At(img, 60, 30), 0xFFFFFFu);
    }

    // STRETCHDIB of a 2 x 2 bitmap: top row red, green; bottom row blue,
    // white, whether the rows are stored bottom-up or top-down.
    void dibRowOrder_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("rows");
        auto row = [](std::initializer_list<std::uint32_t> px) {
            QByteArray s;
            for (std::uint32_t c : px) {
                s += char(c & 0xFF);
                s += char((c >> 8) & 0xFF);
                s += char((c >> 16) & 0xFF);
            }
            return s + QByteArray(2, '\0');
        };
        QTest::newRow("bottom-up") << 2 << (row({0x0000FF, 0xFFFFFF}) + row({0xFF0000, 0x00FF00}));
        QTest::newRow("top-down") << -2 << (row({0xFF0000, 0x00FF00}) + row({0x0000FF, 0xFFFFFF}));
    }
    void dibRowOrder() {
        QFETCH(int, height);
        QFETCH(QByteArray, rows);
        std::string dib = WmfBuilder::Dib(2, height, 24, {}, rows.toStdString());
        WmfBuilder b = WmfBuilder::Placeable(20, 20);
        b.stretchDib(0, 0, 20, 20, 2, 2, dib);
        QImage img = Render(b.bytes(), QSize(20, 20));
        QCOMPARE(At(img, 2, 2), 0xFF0000u);
        QCOMPARE(At(img, 17, 2), 0x00FF00u);
        QCOMPARE(At(img, 2, 17), 0x0000FFu);
        QCOMPARE(At(img, 17, 17), 0xFFFFFFu);
    }

    // A truncated file draws what came before the damage and nothing else.
    void truncatedRecordDrawsNothingPastTheValidPart() {
        WmfBuilder b = WmfBuilder::Placeable(20, 20);
        b.nullPen().solidBrush(255, 0, 0).select(0).select(1).rectangle(0, 0, 5, 5);
        std::string whole = b.polygon({{10, 10}, {19, 10}, {19, 19}, {10, 19}}).bytes(false);
        QImage img = Render(whole.substr(0, whole.size() - 6), QSize(20, 20));
        QCOMPARE(At(img, 2, 2), 0xFF0000u);
        QCOMPARE(Ink(img), QRect(0, 0, 5, 5));
        QVERIFY(AllWhite(img.copy(6, 6, 14, 14)));
    }

    // A polygon whose count runs past its record is not drawn, and the
    // records after it are.
    void countPastTheRecordIsNotDrawn() {
        WmfBuilder b = WmfBuilder::Placeable(20, 20);
        b.nullPen().solidBrush(0, 0, 0).select(0).select(1);
        std::string pts;
        for (int v : {0, 0, 19, 0, 19, 9})
            WmfBuilder::put16(pts, std::uint16_t(v));
        b.words(0x0324, {500}, pts); // 500 points claimed, 3 present
        b.rectangle(0, 15, 5, 20);
        QImage img = Render(b.bytes(), QSize(20, 20));
        QCOMPARE(Ink(img), QRect(0, 15, 5, 5));
    }

    void hatchedAndNullBrushes() {
        WmfBuilder b = WmfBuilder::Placeable(40, 20);
        b.nullPen().select(0);
        b.words(0x02FC, {2}, WmfBuilder::color(0, 0, 0) + std::string("\0\0", 2)); // horizontal
        b.select(1).bkMode(1).rectangle(0, 0, 20, 20);
        b.nullBrush().select(2).rectangle(20, 0, 40, 20);
        QImage img = Render(b.bytes(), QSize(40, 20));
        int dark = 0, light = 0;
        for (int y = 0; y < 20; ++y)
            (qGray(img.pixel(10, y)) < 128 ? dark : light)++;
        QVERIFY(dark > 0 && light > dark); // lines with gaps
        QImage right = img.copy(20, 0, 20, 20);
        QVERIFY(AllWhite(right));
    }

    void pieAndEllipseStayInTheirBox() {
        WmfBuilder b = WmfBuilder::Placeable(40, 40);
        b.nullPen().solidBrush(0, 0, 0).select(0).select(1);
        b.words(0x0418, {20, 20, 0, 0}); // ELLIPSE (0, 0, 20, 20)
        // PIE of (20, 20, 40, 40): from the ray to the right counter-clockwise
        // to the ray upward: the upper-right quarter.
        b.words(0x081A, {20, 30, 30, 40, 40, 40, 20, 20});
        QImage img = Render(b.bytes(), QSize(40, 40));
        QCOMPARE(At(img, 10, 10), 0x000000u);
        QCOMPARE(At(img, 1, 1), 0xFFFFFFu);
        QCOMPARE(At(img, 35, 25), 0x000000u);
        QCOMPARE(At(img, 25, 35), 0xFFFFFFu);
        QCOMPARE(At(img, 25, 25), 0xFFFFFFu);
        QCOMPARE(At(img, 35, 35), 0xFFFFFFu);
    }

    // EXTTEXTOUT: the dx array places each character; ETO_CLIPPED cuts the
    // text at its rectangle; TA_RIGHT ends the text at its point.
    void extTextOutAdvancesClipAndAlignment() {
        auto ext = [](int x, int y, int options, std::initializer_list<int> rect,
                      const std::string& text, std::initializer_list<int> dx) {
            std::string raw;
            for (int v : rect)
                WmfBuilder::put16(raw, std::uint16_t(v));
            raw += text;
            if (text.size() % 2)
                raw += '\0';
            for (int v : dx)
                WmfBuilder::put16(raw, std::uint16_t(v));
            return std::make_pair(std::vector<int>{y, x, int(text.size()), options}, raw);
        };
        auto render = [&](int align, int x, int options, std::initializer_list<int> rect,
                          std::initializer_list<int> dx) {
            WmfBuilder b = WmfBuilder::Placeable(300, 60);
            b.bkMode(1).textAlign(align).font(-40, 0, "IPAGothic").select(0);
            auto [w, raw] = ext(x, 10, options, rect, "II", dx);
            b.words(0x0A32, {w[0], w[1], w[2], w[3]}, raw);
            return Render(b.bytes(), QSize(300, 60));
        };
        // Two letters 100 apart.
        QImage spaced = render(0, 10, 0, {}, {100, 100});
        QRect first = Ink(spaced.copy(0, 0, 100, 60));
        QRect second = Ink(spaced.copy(100, 0, 100, 60)).translated(100, 0);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QCOMPARE(second.left() - first.left(), 100);
        // Clipped at x 60: the second letter is gone.
        QImage clipped = render(0, 10, 4, {0, 0, 60, 60}, {100, 100});
        QCOMPARE(Ink(clipped), first);
        // Right-aligned at 250: the letters end there (advances 100 + 100).
        QImage right = render(2, 250, 0, {}, {100, 100});
        QCOMPARE(Ink(right), (first | second).translated(40, 0));
    }

    void escapementTurnsTheText() {
        WmfBuilder b = WmfBuilder::Placeable(200, 200);
        std::string raw{char(0), char(0), char(0), char(0), 0, 0, 0, 0};
        raw += std::string("IPAGothic") + std::string(23, '\0');
        b.bkMode(1).textAlign(24);
        b.words(0x02FB, {-30, 0, 900, 900, 400}, raw).select(0); // 90 degrees
        b.textOut(100, 180, "ABCDE");
        QRect ink = Ink(Render(b.bytes(), QSize(200, 200)));
        QVERIFY(ink.height() > 2 * ink.width());
        QVERIFY(ink.bottom() <= 181 && ink.right() <= 101); // upward, left of the baseline
    }

    // DIBCREATEPATTERNBRUSH: the bitmap repeats in device pixels.
    void patternBrush() {
        std::string rows;
        // 2 x 2, bottom-up: bottom row white, black; top row black, white.
        rows += std::string("\xFF\xFF\xFF\x00\x00\x00", 6) + std::string(2, '\0');
        rows += std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + std::string(2, '\0');
        std::string dib = WmfBuilder::Dib(2, 2, 24, {}, rows);
        WmfBuilder b = WmfBuilder::Placeable(8, 8);
        b.nullPen().select(0);
        b.words(0x0142, {5, 0}, dib).select(1).rectangle(0, 0, 8, 8);
        QImage img = Render(b.bytes(), QSize(8, 8));
        QCOMPARE(At(img, 0, 0), 0x000000u);
        QCOMPARE(At(img, 1, 0), 0xFFFFFFu);
        QCOMPARE(At(img, 0, 1), 0xFFFFFFu);
        QCOMPARE(At(img, 5, 5), 0x000000u);
        QCOMPARE(At(img, 6, 5), 0xFFFFFFu);
    }

    // Two polygons that share an edge, filled one after the other, show no
    // seam along it; a self-crossing one keeps its alternate-fill hole.
    void abuttingFillsShowNoSeam() {
        WmfBuilder b = WmfBuilder::Placeable(100, 100);
        b.nullPen().solidBrush(0, 0, 0).select(0).select(1);
        b.polygon({{3, 1}, {97, 7}, {5, 95}}).polygon({{97, 7}, {93, 98}, {5, 95}});
        QImage img = Render(b.bytes(), QSize(100, 100));
        int lightest = 0;
        for (int y = 15; y < 85; ++y)
            for (int x = 15; x < 85; ++x)
                lightest = std::max(lightest, qGray(img.pixel(x, y)));
        QVERIFY2(lightest <= 4, qPrintable(QString::number(lightest)));

        WmfBuilder star = WmfBuilder::Placeable(100, 100);
        star.nullPen().solidBrush(0, 0, 0).select(0).select(1);
        star.polygon({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
        QCOMPARE(At(Render(star.bytes(), QSize(100, 100)), 50, 50), 0xFFFFFFu);
    }

    void xorRop2InvertsTwice() {
        WmfBuilder b = WmfBuilder::Placeable(10, 10);
        b.nullPen().solidBrush(255, 255, 255).select(0).select(1);
        b.words(0x0104, {7}); // R2_XORPEN
        b.rectangle(0, 0, 10, 10).rectangle(0, 0, 5, 10);
        QImage img = Render(b.bytes(), QSize(10, 10));
        QCOMPARE(At(img, 2, 5), 0xFFFFFFu);
        QCOMPARE(At(img, 7, 5), 0x000000u);
    }

    void faceSubstitution_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family"); // either name of the same face
        QTest::newRow("MS Mincho")
            << QString::fromUtf8("ＭＳ 明朝") << QString::fromUtf8("IPA明朝|IPAMincho");
        QTest::newRow("MS Gothic")
            << QString::fromUtf8("ＭＳ ゴシック") << QString::fromUtf8("IPAゴシック|IPAGothic");
        QTest::newRow("MS PGothic") << QString::fromUtf8("ＭＳ Ｐゴシック")
                                    << QString::fromUtf8("IPA Pゴシック|IPAPGothic");
        QTest::newRow("latin name")
            << QString("MS Mincho") << QString::fromUtf8("IPA明朝|IPAMincho");
        QTest::newRow("installed")
            << QString("IPAGothic") << QString::fromUtf8("IPAゴシック|IPAGothic");
    }
    void faceSubstitution() {
        QFETCH(QString, face);
        QFETCH(QString, family);
        QString got = WmfPainter::SubstituteFace(face, 128, 0, ui::ResolveFace);
        QVERIFY2(family.split('|').contains(got), qPrintable(got));
    }

    // The font a Latin face of a picture is drawn with does not follow the
    // locale (this program also runs under LANG=ja_JP.UTF-8, where the system
    // would pick a Japanese fixed-width face for Arial).
    void latinFacesAreDrawnWithTheirTwinsInAnyLocale_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("charset");
        QTest::addColumn<int>("pitchAndFamily");
        QTest::addColumn<QString>("drawn"); // any of these
        const QString sans = QStringLiteral("Liberation Sans|Arimo|Nimbus Sans");
        const QString serif = QStringLiteral("Liberation Serif|Tinos|Nimbus Roman");
        const QString mono = QStringLiteral("Liberation Mono|Cousine|Nimbus Mono PS");
        // 0x22: variable pitch, FF_SWISS; 0x12 FF_ROMAN; 0x31 fixed, FF_MODERN.
        QTest::newRow("Arial") << "Arial" << 0 << 0x22 << sans;
        QTest::newRow("upper case") << "ARIAL" << 0 << 0 << sans;
        QTest::newRow("Helvetica") << "Helvetica" << 0 << 0x22 << sans;
        QTest::newRow("Times New Roman") << "Times New Roman" << 0 << 0x12 << serif;
        QTest::newRow("Courier New") << "Courier New" << 0 << 0x31 << mono;
        QTest::newRow("Verdana") << "Verdana" << 0 << 0x22 << QStringLiteral("DejaVu Sans");
        QTest::newRow("unknown roman") << "Foundry Old Face" << 0 << 0x12 << serif;
        QTest::newRow("unknown fixed") << "Foundry Typewriter" << 0 << 0x01 << mono;
        QTest::newRow("unknown modern") << "Foundry Lines" << 0 << 0x30 << mono;
        QTest::newRow("unknown") << "Foundry Plain" << 0 << 0 << sans;
        // Japanese text keeps its Japanese face.
        QTest::newRow("Arial, Shift-JIS")
            << "Arial" << 128 << 0x22 << QString::fromUtf8("IPAゴシック|IPAGothic");
    }
    void latinFacesAreDrawnWithTheirTwinsInAnyLocale() {
        QFETCH(QString, face);
        QFETCH(int, charset);
        QFETCH(int, pitchAndFamily);
        QFETCH(QString, drawn);
        const QStringList allowed = drawn.split('|');
        if (std::none_of(allowed.begin(), allowed.end(),
                         [](const QString& f) { return !ui::ResolveFace(f).isEmpty(); }))
            QSKIP("none of the expected faces is installed");
        const QString got = WmfPainter::SubstituteFace(
            face, std::uint8_t(charset), std::uint8_t(pitchAndFamily), ui::ResolveFace);
        // Without the foundry Qt adds where two carry a name ("Nimbus Sans [urw]").
        const QString family = QFontInfo(QFont(got)).family().section(QStringLiteral(" ["), 0, 0);
        QVERIFY2(allowed.contains(family), qPrintable(got + " drawn as " + family));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::WmfPainterTest)
#include "WmfPainterTest.moc"
