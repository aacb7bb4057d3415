// Texts kept shaped from card to card draw exactly what QPainter::drawText
// draws, and measure what the font metrics measure.
#include "card/CardFont.h"
#include "card/PageTextCache.h"
#include "support/ScratchApp.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace mimosa::test {

namespace {

// A page of 300 dpi, big enough for a line of 24 pt text.
QImage page() {
    QImage img(1800, 300, QImage::Format_RGB32);
    // 11811 dots per metre are 300 dpi, so 24 pt come to 24 × 300 / 72 = 100 of the 300 rows.
    // Fonts take their pixel size from this, so it is set before a painter opens on the page.
    img.setDotsPerMeterX(11811);
    img.setDotsPerMeterY(11811);
    // A new QImage holds undefined pixels; without the fill two pages could differ before anything
    // is drawn.
    img.fill(Qt::white);
    return img;
}

} // namespace

// The plain QPainter path is the reference: both ways draw on equal blank pages and the images
// must agree in every pixel.
class PageTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseInstalledFaces(); }

    void drawsWhatDrawTextDraws_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("text");
        QTest::newRow("gothic, mixed scripts")
            << "ＭＳ ゴシック" << 24.0 << false << false << "サンプルマンションAA 102号室";
        QTest::newRow("mincho bold italic") << "ＭＳ 明朝" << 31.5 << true << true << "50,000 円";
        QTest::newRow("small, digits") << "IPAゴシック" << 9.0 << false << false << "4.5帖、台所";
        QTest::newRow("empty") << "IPAゴシック" << 12.0 << false << false << "";
    }
    void drawsWhatDrawTextDraws() {
        QFETCH(QString, face);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, text);
        const card::PrintFont font{face, points, bold, italic};
        // drawText takes a point as the left end of the baseline, not as a top corner: 200 rows
        // stay above it and 100 below.
        const QPointF baseline(40, 200);

        QImage expected = page();
        {
            QPainter p(&expected);
            p.setFont(card::CardQFont(font));
            p.drawText(baseline, text);
        }
        // Twice: shaped the first time, from the kept glyphs the second.
        for (int round = 0; round < 2; ++round) {
            // A fresh page each round, since a second drawing over the first would darken the
            // smoothed edges.
            QImage drawn = page();
            QPainter p(&drawn);
            card::PageTextCache::For(font, drawn).draw(p, baseline, text);
            p.end();
            QVERIFY2(drawn == expected, qPrintable(QStringLiteral("round %1").arg(round)));
        }

        // The metrics need a 300 dpi device too; without one they would follow the screen's
        // resolution.
        QImage device = page();
        const QFontMetricsF metrics(card::CardQFont(font), &device);
        card::PageTextCache::Font& kept = card::PageTextCache::For(font, device);
        QCOMPARE(kept.size(text), card::MeasureLines(metrics, text));
        QCOMPARE(kept.metrics().ascent(), metrics.ascent());
    }

    void aFontIsKeptPerResolution() {
        const card::PrintFont font{QStringLiteral("IPAゴシック"), 12, false, false};
        QImage low = page();
        QImage high(100, 100, QImage::Format_RGB32);
        high.setDotsPerMeterX(47244); // 1200 dpi
        high.setDotsPerMeterY(47244);
        const qreal atLow =
            card::PageTextCache::For(font, low).size(QStringLiteral("家賃")).width();
        const qreal atHigh =
            card::PageTextCache::For(font, high).size(QStringLiteral("家賃")).width();
        // Two full-width characters of 12 pt take about 100 px at 300 dpi and 400 px at 1200. One
        // entry shared by both resolutions would give 1.
        QCOMPARE(qRound(atHigh / atLow), 4);
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::PageTextTest)
#include "PageTextTest.moc"
