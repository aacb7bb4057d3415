// PrintCard and ComposeCard in print mode, on the recording printer.
#include "card/PrintCard.h"
#include "card/CardComposition.h"
#include "card/ComposeCard.h"
#include "card/PrintDeviceFactory.h"
#include "card/PrintRun.h"
#include "imaging/ImgKit.h"
#include "imaging/Picture.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/NumberFormat.h"
#include "support/MessageAnswerer.h"
#include "support/RecordingPrinter.h"
#include "support/ScratchApp.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cstdio>

namespace mimosa::test {

using Kind = RecordedCall::Kind;

namespace {

// A3 portrait at 1200 dpi: room for a card at twice its size.
RecordingOptions a3() {
    RecordingOptions o;
    // 297 mm × 1200 / 25.4 is 14031 dots; the card at scale 2.0 needs 296.8 mm, 14022 dots, and
    // just goes in.
    o.printable = QSize(14031, 19843);
    return o;
}

// A half goes to the even neighbour: 4062.5 gives 4062, but 3087.5 gives 3088. Expected positions
// have to be rounded in the same way as the printed ones.
int whole(double v) {
    return static_cast<int>(model::RoundHalfEven(v));
}

// For expected texts, since the recorded ones are QStrings; sj() below makes the CP932 bytes that
// the record fields hold.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

} // namespace

// A RecordingPrinter is not handed to anyone: while it exists, ComposeCard() prints to it, and its
// jobs() keep the calls of each card for the checks. Each test starts with a new folder, default
// settings and an empty list of messages, with one known bitmap as the sample card's background.
class PrintCardTest : public QObject {
    Q_OBJECT

    std::optional<ScratchApp> m_app;
    std::optional<MessageAnswerer> m_boxes;

    // Ends in a slash because file names are appended to it directly, as in appPath() +
    // "temp.bmp".
    std::string appPath() const { return m_app->path().toStdString() + "/"; }

    // One card through ComposeCard in print mode; its job.
    const RecordedJob& printOne(RecordingPrinter& printer, const model::BukkenRecord& r) {
        card::ComposeCard(card::CardMode::Print, r);
        // Needs a recorded job, as back() on an empty list is undefined: a card that stops before
        // a device is asked for, as in unwritableTempStopsBeforeAnyJob(), must go through
        // ComposeCard() directly.
        return printer.jobs().back();
    }

    // A background bitmap of our own: a band across the top; modified at the
    // given time when one is given.
    void writeBackground(const QString& name, QColor band = QColor(40, 80, 200),
                         const QDateTime& modified = {}) {
        QImage img(561, 393, QImage::Format_RGB32);
        img.fill(Qt::white);
        // The temporary painter ends with this statement, so the picture is finished before save()
        // reads it.
        QPainter(&img).fillRect(0, 0, 561, 60, band);
        QVERIFY(img.save(m_app->filePath(name), "BMP"));
        // Without a time the file keeps the one from saving; setFileTime() works only on an open
        // file.
        if (modified.isValid()) {
            QFile f(m_app->filePath(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }

    static QColor bandOf(const RecordedJob& job) {
        // Point (10, 10) lies within the 60 rows of the band. Without an image call the result is
        // an invalid QColor, equal to none of the expected ones.
        for (const RecordedCall& c : job.calls)
            if (c.kind == Kind::Image)
                return c.image.pixelColor(10, 10);
        return {};
    }

private slots:
    void initTestCase() { UseInstalledFaces(); }

    // The folder comes first: writeBackground() saves into it, and a new ScratchApp would undo the
    // setting. Entry 1 belongs to the kind of the sample record.
    void init() {
        m_app.emplace();
        m_boxes.emplace(ui::Answer::No);
        writeBackground(QStringLiteral("BG02.WMF.bmp"));
        model::State().settings.BackgroundFiles[1] = "BG02.WMF.bmp";
    }

    void sampleCardReachesThePage() {
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, model::SampleRecord());
        QCOMPARE(printer.jobs().size(), size_t(1));
        QVERIFY(job.started);
        QVERIFY(job.ended);
        QCOMPARE(job.count(Kind::StartJob), 1);
        QCOMPARE(job.count(Kind::EndJob), 1);
        QCOMPARE(job.count(Kind::Image), 1);
        QVERIFY(m_boxes->texts().isEmpty());
        // The background goes straight after the start, so every text later in the list is drawn
        // over it.
        QCOMPARE(job.calls.front().kind, Kind::StartJob);
        QCOMPARE(job.calls[1].kind, Kind::Image);
        QCOMPARE(job.calls.back().kind, Kind::EndJob);

        const RecordedCall* rent = job.findText(q("50,000 "));
        QVERIFY(rent);
        // 4875 / 1.2 = 4062.5 → 4062; 1530 / 1.2 = 1275.
        QCOMPARE(rent->position, QPoint(4062, 1275));
        QCOMPARE(rent->font.pointSize, 31.5);
        QVERIFY(rent->font.bold);
        QVERIFY(rent->font.italic); // group 2 is italic by default
        QCOMPARE(rent->color, QColor(255, 0, 0));

        const RecordedCall* name = job.findText(q("サンプルマンション"));
        QVERIFY(name);
        QCOMPARE(name->position, QPoint(3000, 350)); // 18 bytes: 21 pt at 420
        QCOMPARE(name->font.pointSize, 21.0);
    }

    void cardRectAndScale_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QRectF>("tenths");
        QTest::newRow("1.0") << 1.0 << 0 << 0 << QRectF(QPointF(0, 0), QPointF(1484, 1040));
        // 2079 and not 2 × 1040: the height is rounded after scaling. Values are tenths of a
        // millimetre.
        QTest::newRow("2.0") << 2.0 << 0 << 0 << QRectF(QPointF(0, 0), QPointF(2968, 2079));
        // The margins, 10 and 5 mm, are added to both corners: 1484 + 100 = 1584 and 1040 + 50 =
        // 1090. The card moves and keeps its size.
        QTest::newRow("margins") << 1.0 << 10 << 5 << QRectF(QPointF(100, 50), QPointF(1584, 1090));
    }

    void cardRectAndScale() {
        QFETCH(double, scale);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QRectF, tenths);
        model::Settings& s = model::State().settings;
        s.PrintScale = static_cast<float>(scale);
        s.LeftMargin = static_cast<std::int16_t>(left);
        s.TopMargin = static_cast<std::int16_t>(top);
        RecordingPrinter printer(a3());
        const RecordedJob& job = printOne(printer, model::SampleRecord());
        const RecordedCall* image = nullptr;
        for (const RecordedCall& c : job.calls)
            if (c.kind == Kind::Image)
                image = &c;
        QVERIFY(image);
        // Dots per tenth of a millimetre at 1200 dpi, about 4.72; the left margin of 100 tenths
        // comes to about 472.4 dots, compared unrounded.
        const double k = 1200 / 254.0;
        const QRectF want(tenths.topLeft() * k, tenths.bottomRight() * k);
        QCOMPARE(image->rect, want);
        // The bitmap reaches the printer at its own size; only the target rectangle carries the
        // scale.
        QCOMPARE(image->imageSize, QSize(561, 393));
    }

    void marginsMoveEveryText() {
        RecordingPrinter printer;
        const RecordedJob plain = printOne(printer, model::SampleRecord());
        model::State().settings.LeftMargin = 10;
        model::State().settings.TopMargin = 5;
        const RecordedJob& moved = printOne(printer, model::SampleRecord());
        const auto a = plain.texts();
        const auto b = moved.texts();
        QCOMPARE(a.size(), b.size());
        // Keeps the loop below from passing on an almost empty card.
        QVERIFY(a.size() > 20);
        // 10 mm = 567 twips = 472.5 px → 472; 5 mm = 236.25 → 236, with each
        // sum rounded once more: within a pixel of the margin.
        for (std::size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i]->text, a[i]->text);
            const QPoint d = b[i]->position - a[i]->position;
            QVERIFY2(d.x() >= 472 && d.x() <= 473, qPrintable(a[i]->text));
            QCOMPARE(d.y(), 236);
        }
    }

    void fontSizeTimesScale() {
        model::State().settings.PrintScale = 2.0f;
        model::BukkenRecord r = model::SampleRecord();
        // A short name is set at 24 pt, so scale 2.0 gives 48; the sample's longer one would start
        // from 21.
        r.BuildingName = sj("ハイツ");
        RecordingPrinter printer(a3());
        const RecordedJob& job = printOne(printer, r);
        const RecordedCall* name = job.findText(q("ハイツ"));
        QVERIFY(name);
        QCOMPARE(name->font.pointSize, 48.0);
        QCOMPARE(name->position, QPoint(6000, 600)); // 3600 / 1.2 × 2, 360 / 1.2 × 2
        // The measured text follows the size.
        model::State().settings.PrintScale = 1.0f;
        const RecordedJob& small = printOne(printer, r);
        // Glyph metrics do not grow exactly with the point size, hence the two percent of play.
        const double ratio = name->textSize.width() / small.findText(q("ハイツ"))->textSize.width();
        QVERIFY2(qAbs(ratio - 2.0) < 0.02, qPrintable(QString::number(ratio)));
    }

    void roomBox_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ellipse");
        QTest::newRow("1.0") << 1.0 << 20;
        QTest::newRow("2.0") << 2.0 << 40;
    }

    void roomBox() {
        QFETCH(double, scale);
        QFETCH(int, ellipse);
        model::State().settings.PrintScale = static_cast<float>(scale);
        RecordingPrinter printer(a3());
        const RecordedJob& job = printOne(printer, model::SampleRecord());
        QCOMPARE(job.count(Kind::RoundedRect), 1);
        const RecordedCall* box = nullptr;
        std::size_t boxAt = 0;
        for (std::size_t i = 0; i < job.calls.size(); ++i)
            if (job.calls[i].kind == Kind::RoundedRect) {
                box = &job.calls[i];
                boxAt = i;
            }
        const RecordedCall* text = job.findText(q(" 102号室 "));
        QVERIFY(box && text);
        // The corners follow the scale, 20 at 1.0 and 40 at 2.0, while the pen stays at 2.
        QCOMPARE(box->ellipseWidth, ellipse);
        QCOMPARE(box->ellipseHeight, ellipse);
        QCOMPARE(box->penWidth, 2);
        QCOMPARE(box->color, QColor(Qt::black));
        QCOMPARE(box->fill, QColor(Qt::white));
        // The box hugs the text: it starts at the text's own position and takes its measured size
        // in whole dots.
        QCOMPARE(box->rect.topLeft(), QPointF(text->position));
        QCOMPARE(box->rect.width(), whole(text->textSize.width()) * 1.0);
        QCOMPARE(box->rect.height(), whole(text->textSize.height()) * 1.0);
        QVERIFY(text->textSize.width() > 0);
        // Drawn before its text, in the room box's own font.
        QVERIFY(&job.calls[boxAt] < text);
        QCOMPARE(text->font.face, q("ＭＳ 明朝"));
        QVERIFY(text->font.italic);
        QCOMPARE(text->font.pointSize, 13.5 * scale);
    }

    void addressLinesAtLeftEdge() {
        model::BukkenRecord r = model::SampleRecord();
        r.Address = sj("一丁目") + "\r\n" + sj("二丁目") + "\r\n" + sj("三丁目");
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, r);
        const RecordedCall* l1 = job.findText(q("一丁目"));
        const RecordedCall* l2 = job.findText(q("二丁目"));
        const RecordedCall* l3 = job.findText(q("三丁目"));
        QVERIFY(l1 && l2 && l3);
        QCOMPARE(l1->position, QPoint(1000, 3088)); // 1200 / 1.2, 3705 / 1.2 = 3087.5
        // Each line moves down by the rounded height of one line, so the third is at twice the
        // rounded step, not at the rounding of twice the height.
        const int step = whole(l1->textSize.height());
        QVERIFY(step > 0);
        QCOMPARE(l2->position, QPoint(1000, 3088 + step));
        QCOMPARE(l3->position, QPoint(1000, 3088 + 2 * step));
    }

    void paraBreakKeepsItsFirstCr() {
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, model::SampleRecord());
        // The break between paragraphs leaves one CR at the end of the line before; it stays in
        // the printed text, where the preview drops it.
        const RecordedCall* first = job.findText(q("日当たり良好\r"));
        const RecordedCall* second = job.findText(q("駐車場は敷地内"));
        QVERIFY(first && second);
        QCOMPARE(second->position.y() - first->position.y(), whole(first->textSize.height()));
        QVERIFY(job.findText(q("４階建\r")));
        // The sample's remarks end in a break, so there is an empty last line; it must not become
        // a draw call.
        QVERIFY(!job.findText(q("")));
    }

    void emptyLineMovesOneLine() {
        model::BukkenRecord r = model::SampleRecord();
        r.Remarks = "A\r\n\r\nB";
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, r);
        const RecordedCall* a = job.findText(q("A"));
        const RecordedCall* b = job.findText(q("B"));
        QVERIFY(a && b);
        // The blank line draws nothing but still counts: A, blank, B puts B two line steps below
        // A.
        QCOMPARE(b->position.y() - a->position.y(), 2 * whole(a->textSize.height()));
    }

    void hiddenElementsNeverReachThePage() {
        model::BukkenRecord r = model::SampleRecord();
        r.RoomNo.clear();
        r.FeeKind = 0;
        r.ParkingKind = 0;
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, r);
        QCOMPARE(job.count(Kind::RoundedRect), 0);
        QVERIFY(!job.findText(q("共益費")));
        QVERIFY(!job.findText(q("駐\r\n車\r\n場")));
        QVERIFY(!job.findText(q("駐車場")));
        QVERIFY(!job.findText(q("2,000 ")));
        QVERIFY(!job.findText(q("8,000 ")));
        QVERIFY(!job.findText(q("円")));
        // A text that depends on none of the three fields is still there, so the card was really
        // printed.
        QVERIFY(job.findText(q("ヶ月")));
    }

    void reverseElementOrder() {
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, model::SampleRecord());
        const auto texts = job.texts();
        QVERIFY(!texts.empty());
        // Elements are drawn from the last to the first, which leaves the first on top, the same
        // stacking the preview gets from its child order.
        QCOMPARE(texts.front()->text, q("5 "));    // Label16, the last element
        QCOMPARE(texts.back()->text, q("      ")); // Label21, the first
        // The text occurs twice: the conditional below picks the variable to assign, so the first
        // hit goes to shadow and the next to kind.
        int shadow = -1, kind = -1;
        for (int i = 0; i < int(texts.size()); ++i)
            if (texts[i]->text == q("マンション"))
                (shadow < 0 ? shadow : kind) = i;
        QVERIFY(shadow >= 0 && kind > shadow);
        QCOMPARE(texts[shadow]->color, QColor(128, 128, 128));
        QCOMPARE(texts[kind]->color, QColor(255, 255, 255));
        // The shadow lies 30 twips right and down: 30 / 1.2 = 25 dots.
        QCOMPARE(texts[shadow]->position - texts[kind]->position, QPoint(25, 25));
        // Every text lies over the background: drawn after it.
        QVERIFY(job.calls[1].kind == Kind::Image);
    }

    void tooLargeOpensNoJob() {
        model::State().settings.PrintScale = 99.9f;
        RecordingPrinter printer;
        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        QCOMPARE(m_boxes->texts(),
                 QStringList{q("印刷範囲をオーバーしました\r\n拡大率をもっと小さくして下さい")});
        // A device is made, as its printable size is needed for the check, but the job is never
        // started on it.
        QCOMPARE(printer.jobs().size(), size_t(1));
        QVERIFY(!printer.jobs()[0].started);
        QVERIFY(printer.jobs()[0].calls.empty());
        QCOMPARE(imaging::ImgKitHeldImages(), 0);
    }

    void fitsExactlyOnTheEdge() {
        RecordingOptions edge;
        edge.dpi = 254; // a pixel is a tenth of a millimetre
        edge.printable = QSize(1484, 1040);
        {
            // The block ends the first printer before the second is made, so that the two never
            // stand side by side.
            RecordingPrinter printer(edge);
            card::ComposeCard(card::CardMode::Print, model::SampleRecord());
            QVERIFY(printer.jobs().back().ended);
        }
        // One dot less than the 1484 of the card is already too narrow.
        edge.printable = QSize(1483, 1040);
        RecordingPrinter printer(edge);
        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        QVERIFY(!printer.jobs().back().started);
        QCOMPARE(m_boxes->texts().size(), 1);
    }

    void failingBackgroundStillPrintsTexts() {
        RecordingPrinter reference;
        // Counts the texts of a good print, to show that a failed background costs none of them.
        const RecordedJob good = printOne(reference, model::SampleRecord());
        RecordingOptions failing;
        failing.failImage = true;
        RecordingPrinter printer(failing);
        const RecordedJob& job = printOne(printer, model::SampleRecord());
        QCOMPARE(m_boxes->texts(), QStringList{q("背景画像の印刷に失敗しました")});
        QVERIFY(job.ended);
        QCOMPARE(job.count(Kind::Image), 0);
        QCOMPARE(job.texts().size(), good.texts().size());
        QCOMPARE(job.count(Kind::RoundedRect), 1);
        QCOMPARE(imaging::ImgKitHeldImages(), 0);
    }

    void missingBackgroundPrintsOnWhite() {
        model::State().settings.BackgroundFiles[1] = "NOSUCH.WMF";
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, model::SampleRecord());
        // Printing says nothing about the missing file and puts a white picture in its place; it
        // is the preview that tells.
        QVERIFY(m_boxes->texts().isEmpty());
        QVERIFY(job.ended);
        QCOMPARE(job.count(Kind::Image), 1);
        QImage temp(QString::fromStdString(appPath() + "temp.bmp"));
        QCOMPARE(temp.size(), QSize(561, 393));
        QCOMPARE(temp.pixelColor(10, 10), QColor(Qt::white));
    }

    void unknownKindPrintsOnWhiteWithoutKindText() {
        model::BukkenRecord r = model::SampleRecord();
        // The tests use backgrounds for kinds 0 to 2; 5 has neither picture nor kind text, yet the
        // rest of the card prints.
        r.Kind = 5;
        RecordingPrinter printer;
        const RecordedJob& job = printOne(printer, r);
        QVERIFY(job.ended);
        QVERIFY(job.findText(q("50,000 ")));
        QVERIFY(!job.findText(q("マンション")));
        QImage temp(QString::fromStdString(appPath() + "temp.bmp"));
        QCOMPARE(temp.pixelColor(100, 20), QColor(Qt::white));
    }

    void tempBmpWritten() {
        QFile::remove(QString::fromStdString(appPath() + "temp.bmp"));
        RecordingPrinter printer;
        printOne(printer, model::SampleRecord());
        QFile f(QString::fromStdString(appPath() + "temp.bmp"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // 30 bytes reach to the end of the bit depth: in a BMP header the width is at 18, the
        // height at 22 and the bits per pixel at 28, all little-endian.
        const QByteArray head = f.read(30);
        QCOMPARE(head.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<qint32>(head.constData() + 18), 561);
        QCOMPARE(qFromLittleEndian<qint32>(head.constData() + 22), 393);
        QCOMPARE(qFromLittleEndian<qint16>(head.constData() + 28), qint16(24));
        QImage temp(f.fileName());
        // One point in the band and one below it show that the rows are not upside down.
        QCOMPARE(temp.pixelColor(100, 20), QColor(40, 80, 200)); // the band
        QCOMPARE(temp.pixelColor(100, 200), QColor(Qt::white));
    }

    void unwritableTempStopsBeforeAnyJob() {
        model::State().AppPath = appPath() + "missing-folder/";
        RecordingPrinter printer;
        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        QCOMPARE(m_boxes->texts(), QStringList{q("画像の一時保存に失敗しました")});
        // Not even a device was asked for, unlike a card that is too large, which leaves a record
        // of a job not started.
        QVERIFY(printer.jobs().empty());
    }

    void refusedJobIsReportedOncePerRun() {
        RecordingOptions refusing;
        refusing.failEnd = true;
        RecordingPrinter printer(refusing);
        {
            // PrintRun gathers the failures of the cards printed while it lives and reports them
            // once when it ends. The inner check has to stand before the closing brace, the others
            // after it.
            card::PrintRun run;
            for (int i = 0; i < 3; ++i)
                card::ComposeCard(card::CardMode::Print, model::SampleRecord());
            QVERIFY(m_boxes->texts().isEmpty());
        }
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY(m_boxes->texts()[0].startsWith(q("印刷に失敗しました")));
        QVERIFY(m_boxes->texts()[0].contains(q("3枚")));
        QCOMPARE(printer.pagesPrinted(), 3); // reached the device, refused after
    }

    void jobThatCannotOpenIsAFailure() {
        RecordingOptions closed;
        closed.failStart = true;
        RecordingPrinter printer(closed);
        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        // Without a PrintRun around it a failed card is reported at once, by itself.
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY(m_boxes->texts()[0].startsWith(q("印刷に失敗しました")));
        QCOMPARE(printer.pagesPrinted(), 0);
        QCOMPARE(printer.jobs()[0].count(Kind::Text), 0);
        QCOMPARE(imaging::ImgKitHeldImages(), 0);
    }

    // The background image is released whichever way the print ends.
    void everyWayOutReleasesTheBackground_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"printed", "too large", "job refused", "no printer"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void everyWayOutReleasesTheBackground() {
        QFETCH(QString, way);
        RecordingOptions options;
        options.failStart = way == QLatin1String("job refused");
        RecordingPrinter printer(options);
        if (way == QLatin1String("too large"))
            model::State().settings.PrintScale = 99.9f;
        if (way == QLatin1String("no printer"))
            card::SetPrintDeviceFactory([](const card::PrintJobInfo&) { return nullptr; });
        card::ComposeCard(card::CardMode::Print, model::SampleRecord());
        // Reset before the checks, since a failing QCOMPARE leaves the function and the lambda
        // would stay for the tests after it.
        card::SetPrintDeviceFactory({});
        QCOMPARE(printer.pagesPrinted(), way == QLatin1String("printed") ? 1 : 0);
        QCOMPARE(m_boxes->texts().size(), way == QLatin1String("printed") ? 0 : 1);
        QCOMPARE(imaging::ImgKitHeldImages(), 0);
    }

    void imgKitCalls() {
        using namespace imaging;
        // 0 stands for failure in each of these calls, as a handle as well as a return value.
        QCOMPARE(ImgKitFileLoad(m_app->filePath(QStringLiteral("nosuch.bmp"))), ImgKitHandle(0));
        QFile junk(m_app->filePath(QStringLiteral("junk.bmp")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Begins with the BM mark of a bitmap, so the load has to fail on what comes after it.
        junk.write("BM not a bitmap");
        junk.close();
        QCOMPARE(ImgKitFileLoad(junk.fileName()), ImgKitHandle(0));

        const ImgKitHandle h = ImgKitFileLoad(m_app->filePath(QStringLiteral("BG02.WMF.bmp")));
        QVERIFY(h != 0);
        QCOMPARE(ImgKitHeldImages(), 1);
        RecordedJob job;
        RecordingDevice device(job, {});
        QCOMPARE(ImgKitPrint(nullptr, &device, h, {0, 0, 254, 127}), std::int16_t(0)); // no page
        QVERIFY(ImgKitPrintStart(&device) != 0);
        QCOMPARE(ImgKitPrint(nullptr, &device, ImgKitHandle(h + 1), {0, 0, 254, 127}),
                 std::int16_t(0));
        // The rectangle is left, top, right, bottom, so 10 to 10 has no width.
        QCOMPARE(ImgKitPrint(nullptr, &device, h, {10, 10, 10, 50}), std::int16_t(0)); // empty
        QVERIFY(ImgKitPrint(nullptr, &device, h, {0, 0, 254, 127}) != 0);
        QCOMPARE(job.calls.back().rect, QRectF(0, 0, 1200, 600)); // an inch by half an inch
        QVERIFY(ImgKitPrintEnd(&device) != 0);
        QVERIFY(ImgKitMemFree(h) != 0);
        // A handle is good for one release; the second is refused and leaves the count at zero.
        QCOMPARE(ImgKitMemFree(h), std::int16_t(0));
        QCOMPARE(ImgKitHeldImages(), 0);
    }

    // Kinds alternate in a batch; each card carries its own kind's picture,
    // and a picture changed on disk between two cards is the new one.
    void eachCardHasItsKindsBackground() {
        const QColor bands[3] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220)};
        // Same size, same time: only the name tells them apart.
        const QDateTime written = QDateTime::currentDateTime().addSecs(-60);
        for (int k = 0; k < 3; ++k) {
            const QString name = QStringLiteral("KIND%1.bmp").arg(k);
            writeBackground(name, bands[k], written);
            model::State().settings.BackgroundFiles[k] = name.toStdString();
        }
        RecordingPrinter printer;
        model::BukkenRecord r = model::SampleRecord();
        // Goes through changes of kind in varying order and one repeat, so both a stale picture
        // and a mix-up would show.
        for (int k : {0, 1, 2, 0, 2, 1, 1, 0}) {
            r.Kind = static_cast<std::int16_t>(k);
            QCOMPARE(bandOf(printOne(printer, r)), bands[k]);
            QCOMPARE(QImage(QString::fromStdString(appPath() + "temp.bmp")).pixelColor(10, 10),
                     bands[k]);
        }
        // Same name and size; only the time, five seconds later, and the colour differ.
        writeBackground(QStringLiteral("KIND0.bmp"), QColor(250, 200, 0), written.addSecs(5));
        r.Kind = 0;
        QCOMPARE(bandOf(printOne(printer, r)), QColor(250, 200, 0));
    }

    // The bitmap file is read again at every load: new bytes, new image.
    void imgKitLoadsWhatTheFileHoldsNow() {
        using namespace imaging;
        const QString path = m_app->filePath(QStringLiteral("again.bmp"));
        // Returns to red at the end: neither the first picture nor the second may be kept for this
        // name.
        for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::red)}) {
            QImage img(40, 20, QImage::Format_RGB32);
            img.fill(colour);
            QVERIFY(img.save(path, "BMP"));
            const ImgKitHandle h = ImgKitFileLoad(path);
            QVERIFY(h != 0);
            RecordedJob job;
            RecordingDevice device(job, {});
            QVERIFY(ImgKitPrintStart(&device) != 0);
            QVERIFY(ImgKitPrint(nullptr, &device, h, {0, 0, 254, 127}) != 0);
            QCOMPARE(bandOf(job), colour);
            ImgKitMemFree(h);
        }
        // Loaded three times before, but once the file is gone there is nothing to load.
        QFile::remove(path);
        QCOMPARE(ImgKitFileLoad(path), ImgKitHandle(0));
    }

    // A bitmap WriteBmp has just written loads without being read back; the
    // same file changed afterwards, in place or replaced, loads what it holds.
    void imgKitLoadsAWrittenFileAsItIsNow() {
        using namespace imaging;
        const QString path = m_app->filePath(QStringLiteral("temp.bmp"));
        // Return values are left unchecked: if the load or the print fails there is no image call,
        // and bandOf() gives an invalid colour that matches nothing.
        auto loaded = [&] {
            const ImgKitHandle h = ImgKitFileLoad(path);
            RecordedJob job;
            RecordingDevice device(job, {});
            ImgKitPrintStart(&device);
            ImgKitPrint(nullptr, &device, h, {0, 0, 254, 127});
            ImgKitMemFree(h);
            return bandOf(job);
        };
        auto picture = [](const QColor& colour) {
            QImage img(40, 20, QImage::Format_RGB32);
            img.fill(colour);
            return img;
        };
        QVERIFY(WriteBmp(picture(Qt::red), path.toStdString()));
        QCOMPARE(loaded(), QColor(Qt::red));
        // Rewritten in place by someone else, to the same size.
        QTest::qWait(20);
        // The wait above lets the rewritten file get a later time; its name and size stay those
        // WriteBmp() left.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Pixels start after 54 bytes, 14 of file header and 40 of info header. A row is 40 × 3 =
        // 120 bytes, a multiple of four and so without padding, which lets the loop run on in
        // steps of three.
        for (qsizetype i = 54; i + 2 < bytes.size(); i += 3)
            bytes[i] = char(255), bytes[i + 1] = 0, bytes[i + 2] = 0; // B, G, R
        // readAll() left the position at the end; without seek() the bytes would be added behind
        // the old ones.
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QCOMPARE(loaded(), QColor(Qt::blue));
        // Replaced.
        QVERIFY(WriteBmp(picture(Qt::green), path.toStdString()));
        QVERIFY(picture(Qt::red).save(path + QStringLiteral(".new"), "BMP"));
        QVERIFY(std::rename(qPrintable(path + QStringLiteral(".new")), qPrintable(path)) == 0);
        // Red, though green was the last thing WriteBmp() wrote here: the renamed file counts.
        QCOMPARE(loaded(), QColor(Qt::red));
    }

    void batchIsOneJobPerCard() {
        RecordingPrinter printer;
        model::BukkenRecord a = model::SampleRecord();
        a.Code = "A00001";
        model::BukkenRecord b = model::SampleRecord();
        b.Code = "B00002";
        // The second card has no room number; its missing box shows that nothing of the first card
        // is carried into it.
        b.RoomNo.clear();
        {
            card::PrintRun run;
            card::ComposeCard(card::CardMode::Print, a);
            card::ComposeCard(card::CardMode::Print, b);
        }
        QCOMPARE(printer.pagesPrinted(), 2);
        QCOMPARE(printer.jobs()[0].code, std::string("A00001"));
        QCOMPARE(printer.jobs()[1].code, std::string("B00002"));
        QCOMPARE(printer.jobs()[0].count(Kind::RoundedRect), 1);
        QCOMPARE(printer.jobs()[1].count(Kind::RoundedRect), 0);
        QVERIFY(m_boxes->texts().isEmpty());
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::PrintCardTest)
#include "PrintCardTest.moc"
