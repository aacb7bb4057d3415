// The card through the real printer path: QPrinter, CUPS, a PDF on disk.
// Needs the spooler of tools/start-cups.sh; without it every test fails.
#include "card/CardFont.h"
#include "card/ComposeCard.h"
#include "card/CupsQueue.h"
#include "card/PrintGeometry.h"
#include "card/PrintRun.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "support/MessageAnswerer.h"
#include "support/ScratchApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace mimosa::test {

namespace {

const QString spoolFolder = QStringLiteral("/var/tmp/cups-pdf");
constexpr double PtPerMm = 72 / 25.4;

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // points
};

QList<Word> wordsOf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// A file that exists and that pdfinfo reads whole, within the time given.
bool waitForPdf(const QString& path, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (QFileInfo(path).size() > 0) {
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {path});
            info.waitForFinished(10000);
            if (info.exitCode() == 0)
                return true;
        }
        QTest::qWait(100);
    }
    return false;
}

// The newest cups-pdf file of a job after afterId.
QString cupsPdfFile(int afterId, int ms) {
    QElapsedTimer t;
    t.start();
    static const QRegularExpression jobRe(QStringLiteral("job_(\\d+)\\.pdf$"));
    while (t.elapsed() < ms) {
        const QStringList files =
            QDir(spoolFolder).entryList({QStringLiteral("*job_*.pdf")}, QDir::Files);
        for (const QString& f : files) {
            const auto m = jobRe.match(f);
            if (m.hasMatch() && m.captured(1).toInt() > afterId) {
                const QString path = spoolFolder + u'/' + f;
                if (waitForPdf(path, ms - int(t.elapsed())))
                    return path;
            }
        }
        QTest::qWait(100);
    }
    return {};
}

} // namespace

class CupsPrintTest : public QObject {
    Q_OBJECT

    std::optional<ScratchApp> m_app;
    std::optional<MessageAnswerer> m_boxes;

    void requireQueue(const QString& name) {
        const QString refusal = card::CupsQueue(name).refusal();
        if (!refusal.isEmpty())
            QFAIL(qPrintable(QStringLiteral("print spooler not ready (run tools/start-cups.sh): ") +
                             refusal));
    }

private slots:
    void initTestCase() {
        UseInstalledFaces();
        QVERIFY2(card::PrinterAvailable(), "no printer: run tools/start-cups.sh");
    }

    void init() {
        // The shipped backgrounds in the scratch application folder.
        m_app.emplace(ScratchApp::Shipped::Copied);
        m_boxes.emplace(ui::Answer::No);
    }

    // A background of our own: a blue band over the top 60 of 393 rows.
    void useBandBackground() {
        QImage band(561, 393, QImage::Format_RGB32);
        band.fill(Qt::white);
        QPainter(&band).fillRect(0, 0, 561, 60, QColor(40, 80, 200));
        QVERIFY(band.save(m_app->filePath(QStringLiteral("band.bmp")), "BMP"));
        model::State().settings.BackgroundFiles[1] = "band.bmp";
    }

    // Prints the sample card on the cups-pdf queue; its page at 254 dpi in grey
    // (a pixel is a tenth of a millimetre).
    QImage printOnCupsPdf() {
        if (!card::CupsQueue(QStringLiteral("PDF")).refusal().isEmpty())
            return {};
        card::CurrentPrinter().setPrinterName(QStringLiteral("PDF"));
        const int before = card::CupsQueue(QStringLiteral("PDF")).lastJobId();
        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        const QString pdf = cupsPdfFile(before, 60000);
        if (pdf.isEmpty())
            return {};
        QTemporaryDir pages;
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                      QStringLiteral("-png"), pdf, pages.filePath(QStringLiteral("page"))});
        render.waitForFinished(60000);
        const QStringList pngs = QDir(pages.path()).entryList({QStringLiteral("page*.png")});
        return pngs.size() == 1 ? QImage(pages.filePath(pngs.front())) : QImage();
    }

    // Qt's own PDF through a queue with hardware margins: texts where the
    // layout puts them and at their printed size.
    void textsStandWhereTheLayoutPutsThem() {
        requireQueue(QStringLiteral("CardFile"));
        const QString out = spoolFolder + QStringLiteral("/cardfile.pdf");
        QFile::remove(out);
        QPrinter& printer = card::CurrentPrinter();
        printer.setPrinterName(QStringLiteral("CardFile"));
        QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);

        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        QCOMPARE(m_boxes->texts(), QStringList());
        QVERIFY2(waitForPdf(out, 60000), "the CardFile queue wrote no PDF");

        const QMarginsF margins = printer.pageLayout().marginsPoints();
        QVERIFY(margins.left() > 0 && margins.top() > 0); // 18 and 36 pt
        const QList<Word> words = wordsOf(out);
        struct Expect {
            QString text;
            int left, top; // twips
            double pointSize;
            const char* face;
            bool bold, italic;
        };
        const Expect expects[] = {
            {QStringLiteral("50,000"), 4875, 1530, 31.5, "IPA明朝", true, true},
            {QStringLiteral("サンプルマンション"), 3600, 420, 21, "IPAゴシック", true, false},
        };
        const card::PrintOrigin origin = card::MakePrintOrigin(1200, 1200, 0, 0);
        QImage metricsDevice(1, 1, QImage::Format_RGB32);
        metricsDevice.setDotsPerMeterX(qRound(1200 / 0.0254));
        metricsDevice.setDotsPerMeterY(qRound(1200 / 0.0254));
        for (const Expect& e : expects) {
            const Word* w = nullptr;
            for (const Word& x : words)
                if (x.text == e.text)
                    w = &x;
            QVERIFY2(w, qPrintable(e.text + QStringLiteral(" not on the page")));
            const double x = margins.left() + card::PrintX(origin, e.left, 1.0) * 72 / 1200.0;
            const double y = margins.top() + card::PrintY(origin, e.top, 1.0) * 72 / 1200.0;
            QVERIFY2(
                qAbs(w->xMin - x) <= 0.5 * PtPerMm,
                qPrintable(QStringLiteral("%1 x %2 pt, want %3").arg(e.text).arg(w->xMin).arg(x)));
            QVERIFY2(
                qAbs(w->yMin - y) <= 0.5 * PtPerMm,
                qPrintable(QStringLiteral("%1 y %2 pt, want %3").arg(e.text).arg(w->yMin).arg(y)));
            const QFont font =
                card::CardQFont({QString::fromUtf8(e.face), e.pointSize, e.bold, e.italic});
            const double width =
                QFontMetricsF(font, &metricsDevice).horizontalAdvance(e.text) * 72 / 1200.0;
            QVERIFY2(qAbs((w->xMax - w->xMin) - width) <= 0.5 * PtPerMm,
                     qPrintable(QStringLiteral("%1 width %2 pt, want %3")
                                    .arg(e.text)
                                    .arg(w->xMax - w->xMin)
                                    .arg(width)));
            const double height = w->yMax - w->yMin;
            QVERIFY2(height > e.pointSize * 0.9 && height < e.pointSize * 1.25,
                     qPrintable(QStringLiteral("%1 height %2 pt").arg(e.text).arg(height)));
        }
    }

    // The virtual printer: one page, with the background under the texts.
    void cupsPdfPageShowsTheBackground() {
        requireQueue(QStringLiteral("PDF"));
        useBandBackground();
        const QImage page = printOnCupsPdf();
        QCOMPARE(m_boxes->texts(), QStringList());
        QVERIFY2(!page.isNull(), "cups-pdf wrote no page for the job");
        const QMarginsF mm = card::CurrentPrinter().pageLayout().margins(QPageLayout::Millimeter);
        const QPointF m(mm.left() * 10, mm.top() * 10);
        auto grey = [&](double xmm, double ymm) {
            return qGray(page.pixel(qRound(m.x() + xmm * 10), qRound(m.y() + ymm * 10)));
        };
        // The band is 60 of 393 rows: 15.9 mm of the card's 104 mm.
        QVERIFY2(grey(100, 3) < 160, qPrintable(QString::number(grey(100, 3))));
        QVERIFY2(grey(140, 12) < 160, qPrintable(QString::number(grey(140, 12))));
        QVERIFY2(grey(145, 60) > 240, qPrintable(QString::number(grey(145, 60))));
        QVERIFY2(grey(100, 17) > 240, qPrintable(QString::number(grey(100, 17))));
        // The rent's red digits lie over white, dark in grey.
        int dark = 0;
        for (int x = 870; x < 1000; ++x)
            for (int y = 280; y < 360; ++y)
                dark += qGray(page.pixel(qRound(m.x() + x), qRound(m.y() + y))) < 200;
        QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    }

    // The shipped background of the sample (a マンション): wherever the
    // rendered background (temp.bmp) is dark, the page is not white.
    void cupsPdfPageShowsTheDefaultBackground() {
        requireQueue(QStringLiteral("PDF"));
        const QImage page = printOnCupsPdf();
        QCOMPARE(m_boxes->texts(), QStringList());
        QVERIFY2(!page.isNull(), "cups-pdf wrote no page for the job");
        const QImage bg(m_app->filePath(QStringLiteral("temp.bmp")));
        QCOMPARE(bg.size(), QSize(561, 393));
        const QMarginsF mm = card::CurrentPrinter().pageLayout().margins(QPageLayout::Millimeter);
        const double k = 15 / card::TwipsPerTenthMm; // page pixels per background pixel
        int samples = 0, shown = 0;
        for (int y = 0; y < bg.height(); y += 3)
            for (int x = 0; x < bg.width(); x += 3) {
                // The white kind text covers its part of the heading band.
                const bool kindText = x * 15 < 3500 && y * 15 < 960;
                if (qGray(bg.pixel(x, y)) >= 160 || kindText)
                    continue;
                ++samples;
                const QPoint at(qRound(mm.left() * 10 + (x + 0.5) * k),
                                qRound(mm.top() * 10 + (y + 0.5) * k));
                // Within half a background pixel: thin rules are resampled.
                bool ink = false;
                for (int dy = -1; dy <= 1 && !ink; ++dy)
                    for (int dx = -1; dx <= 1 && !ink; ++dx)
                        ink = qGray(page.pixel(at + QPoint(dx, dy))) < 230;
                shown += ink;
            }
        QVERIFY2(samples > 200, qPrintable(QString::number(samples)));
        QVERIFY2(shown >= samples * 0.95,
                 qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(samples)));
    }

    // A job that never reached the queue, or was aborted, is found out.
    void missingJobIsFound() {
        requireQueue(QStringLiteral("PDF"));
        const card::CupsQueue queue(QStringLiteral("PDF"));
        QVERIFY(!queue.jobFailure(queue.lastJobId(), QStringLiteral("no-such-job")).isEmpty());
        QVERIFY(!card::CupsQueue(QStringLiteral("NoSuchQueue")).refusal().isEmpty());
    }

    // In a run each job is looked for after the run's previous one: every card
    // of a batch is found, none is taken for another.
    void everyJobOfARunIsFound() {
        requireQueue(QStringLiteral("PDF"));
        card::CurrentPrinter().setPrinterName(QStringLiteral("PDF"));
        const card::CupsQueue queue(QStringLiteral("PDF"));
        const int before = queue.lastJobId();
        int previous = 0;
        {
            card::PrintRun run;
            for (const char* code : {"R00001", "R00002", "R00003"}) {
                model::BukkenRecord r = model::SampleRecord();
                r.Code = model::FitCode(code);
                card::ComposeCard(card::CardMode::Print, r);
                const int id = card::PrintRun::LastJobId(QStringLiteral("PDF"));
                QVERIFY2(id > std::max(before, previous), qPrintable(QString::number(id)));
                previous = id;
            }
        }
        QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(u'|')));
        QVERIFY(queue.lastJobId() >= before + 3);
        // The lookup finds a job only after the id it is given.
        QVERIFY(!queue.jobFailure(previous, QStringLiteral("no-such-job")).isEmpty());
    }

    // A queue that refuses the job is a failure, told once, never a success.
    void refusedJobIsAFailure() {
        const QString refusal = card::CupsQueue(QStringLiteral("Refusing")).refusal();
        QVERIFY2(!refusal.isEmpty(), "the Refusing queue accepts jobs: run tools/start-cups.sh");
        card::CurrentPrinter().setPrinterName(QStringLiteral("Refusing"));
        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY(m_boxes->texts()[0].startsWith(QStringLiteral("印刷に失敗しました")));
        QVERIFY(m_boxes->texts()[0].contains(QStringLiteral("Refusing")));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::CupsPrintTest)
#include "CupsPrintTest.moc"
