// Metafiles written by two independent programs (LibreOffice and Inkscape
// exports of our drawings in fixtures/), drawn by our player and compared with
// LibreOffice's own rendering of the same file.
//
// Measure: both pictures are drawn at four times the reference size and
// reduced by averaging (the reference was made that way), then the player's
// image is moved by up to two pixels each way to the best fit. "mean" is the
// mean absolute difference of the colour channels (0..255) over the picture
// without a two-pixel rim; "off" is the share of pixels whose largest channel
// difference exceeds 64. LibreOffice sets text with its own hinting, so a file
// that keeps its text as text (LibreOffice's export; Inkscape turns text into
// outlines) is allowed more.
#include "imaging/Picture.h"
#include "ui/FontService.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace mimosa::test {

using namespace mimosa::imaging;

namespace {

constexpr int Reach = 3;

struct Difference {
    double mean = 1e9;
    double off = 1;
    QPoint shift;
};

Difference Compare(const QImage& ours, const QImage& ref) {
    const int rim = Reach;
    Difference best;
    for (int dy = -Reach; dy <= Reach; ++dy) {
        for (int dx = -Reach; dx <= Reach; ++dx) {
            double sum = 0;
            long off = 0, n = 0;
            for (int y = rim; y < ref.height() - rim; ++y) {
                const QRgb* r = reinterpret_cast<const QRgb*>(ref.constScanLine(y));
                const QRgb* o = reinterpret_cast<const QRgb*>(ours.constScanLine(y + dy));
                for (int x = rim; x < ref.width() - rim; ++x) {
                    QRgb a = r[x], b = o[x + dx];
                    int dr = std::abs(qRed(a) - qRed(b));
                    int dg = std::abs(qGreen(a) - qGreen(b));
                    int db = std::abs(qBlue(a) - qBlue(b));
                    sum += dr + dg + db;
                    off += std::max({dr, dg, db}) > 64;
                    ++n;
                }
            }
            double mean = sum / (3.0 * n);
            if (mean < best.mean)
                best = Difference{mean, double(off) / n, QPoint(dx, dy)};
        }
    }
    return best;
}

} // namespace

class FixtureCompareTest : public QObject {
    Q_OBJECT
private slots:
    void closeToLibreOffice_data() {
        QTest::addColumn<QString>("wmf");
        QTest::addColumn<bool>("standard"); // placeable header taken off
        QTest::addColumn<double>("meanBound");
        QTest::addColumn<double>("offBound");
        QDir dir(QStringLiteral(MIMOSA_FIXTURES "/imaging/fixtures"));
        const QStringList files = dir.entryList({"*.wmf"}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 10);
        for (const QString& f : files) {
            const bool text = f == "text.lo.wmf";
            for (bool standard : {false, true})
                QTest::newRow(qPrintable(f + (standard ? " standard" : "")))
                    << dir.filePath(f) << standard << (text ? 8.0 : 3.5) << (text ? 0.07 : 0.035);
        }
    }
    void closeToLibreOffice() {
        QFETCH(QString, wmf);
        QFETCH(bool, standard);
        QFETCH(double, meanBound);
        QFETCH(double, offBound);
        QString png = wmf.left(wmf.size() - 4) + ".png";
        QImage ref = QImage(png).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!ref.isNull(), qPrintable(png));
        // Without its placeable header the file is framed by its window.
        QTemporaryDir tmp;
        QString path = wmf;
        if (standard) {
            QFile in(wmf);
            QVERIFY(in.open(QIODevice::ReadOnly));
            path = tmp.filePath("standard.wmf");
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(in.readAll().mid(22));
        }
        auto pic = Picture::Load(path.toStdString(), mimosa::ui::ResolveFace);
        QVERIFY(pic);
        QVERIFY(pic->isMetafile());
        QImage big = RenderBackground(pic.get(), ref.size() * 4);
        QImage ours = big.scaled(ref.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
        Difference d = Compare(ours, ref);
        qInfo("%s%s: mean %.2f, off %.2f %%, shift (%d, %d)", qPrintable(QFileInfo(wmf).fileName()),
              standard ? " standard" : "", d.mean, d.off * 100, d.shift.x(), d.shift.y());
        QVERIFY2(d.mean < meanBound, qPrintable(QString::number(d.mean)));
        QVERIFY2(d.off < offBound, qPrintable(QString::number(d.off)));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::FixtureCompareTest)
#include "FixtureCompareTest.moc"
