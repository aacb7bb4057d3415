// The preview window of a composed card.
#include "card/CardComposition.h"
#include "card/CardLabel.h"
#include "card/ComposeCard.h"
#include "card/DrawingAreaWidget.h"
#include "card/PrintImageWindow.h"
#include "card/PrintImageWindowIds.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "support/MessageAnswerer.h"
#include "support/ScratchApp.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace mimosa::test {

namespace ids = card::ids;

using card::CardLabel;
using card::PrintImageWindow;

namespace {

// Record fields hold CP932 bytes, so test texts typed as UTF-8 are converted before they go in.
std::string sj(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// Composes straight from the current State(), without ComposeCard(): settings must be changed
// before the call, and a window made from the result has no problem line.
card::PrintImage compose(const model::BukkenRecord& r) {
    return card::ComposeSurface(r, model::State().settings, model::State().AppPath);
}

bool dark(QRgb c) {
    return qGray(c) < 128;
}

} // namespace

// Windows built here directly are examined as they stand; those opened by ComposeCard() block in a
// modal loop, so a zero timer started beforehand examines them and presses the back button. The
// tests change State() without putting it back and count on a fresh ScratchApp for default
// settings.
class PreviewTest : public QObject {
    Q_OBJECT
    std::optional<ScratchApp> m_app;
    MessageAnswerer m_boxes{ui::Answer::No};

private slots:
    void initTestCase() { UseInstalledFaces(); }

    void init() { m_app.emplace(); }

    void windowAsDesigned() {
        PrintImageWindow w(compose(model::SampleRecord()));
        QCOMPARE(w.objectName(), QString::fromLatin1(ids::Window));
        QCOMPARE(w.windowTitle(), QStringLiteral("印刷イメージ"));
        QVERIFY(w.isModal());
        QCOMPARE(w.size(), QSize(561, 393)); // the whole drawing area
        auto* area = w.findChild<card::DrawingAreaWidget*>(ids::DrawingArea);
        QVERIFY(area);
        QCOMPARE(area->geometry(), QRect(0, 0, 561, 393));
        auto* back = w.findChild<QPushButton*>(ids::Back);
        QVERIFY(back);
        QCOMPARE(back->text(), QStringLiteral("戻る"));
        QCOMPARE(back->geometry(), ui::TwRect(0, 0, 855, 495));
        QCOMPARE(back->palette().color(QPalette::ButtonText), QColor(192, 0, 0));
        QCOMPARE(back->font().pointSizeF(), 13.5);
        // The button lies over the card.
        QVERIFY(w.children().indexOf(back) > w.children().indexOf(area));
        // Counts hidden elements too: they keep their label, as hiddenElementsAreNotShown() finds
        // them by name.
        QCOMPARE(w.findChildren<CardLabel*>().size(), 35);
    }

    void elementsTakeTheirPlaces() {
        PrintImageWindow w(compose(model::SampleRecord()));
        auto* name = w.findChild<CardLabel*>(QStringLiteral("Label2"));
        auto* address = w.findChild<CardLabel*>(QStringLiteral("Label12"));
        auto* rent = w.findChild<CardLabel*>(QStringLiteral("Label5"));
        QVERIFY(name && address && rent);
        // Auto-size: its text's size from its design corner.
        const QFontMetricsF m(name->textFont(), name);
        // The same corner as on paper, where PrintCardTest finds this name at 3600 / 1.2 = 3000
        // and 420 / 1.2 = 350 dots.
        QCOMPARE(name->pos(), QPoint(ui::Tw(3600), ui::Tw(420)));
        QCOMPARE(name->width(), qCeil(m.horizontalAdvance(QStringLiteral("サンプルマンション"))));
        QCOMPARE(name->height(), qCeil(m.height()));
        QCOMPARE(rent->text(), QStringLiteral("50,000 "));
        // Fixed size: the design rectangle.
        QCOMPARE(address->geometry(), ui::TwRect(1200, 3705, 2775, 630));
        QCOMPARE(address->text(), QStringLiteral("横浜市旭区\n上白根９－９９"));
        auto* heading = w.findChild<CardLabel*>(QStringLiteral("Label1(1)"));
        QCOMPARE(heading->text(), QStringLiteral("家\n賃"));
        // The first element lies on top: the kind text over its shadow.
        auto* area = w.findChild<card::DrawingAreaWidget*>();
        // Qt stacks siblings in the order of the children list, the last on top, so a higher index
        // means drawn later.
        const QObjectList kids = area->children();
        QVERIFY(kids.indexOf(w.findChild<CardLabel*>(QStringLiteral("Label17"))) >
                kids.indexOf(w.findChild<CardLabel*>(QStringLiteral("Label18"))));
        QVERIFY(kids.indexOf(w.findChild<CardLabel*>(QStringLiteral("Label21"))) ==
                kids.size() - 1);
        // A lone CR of a paragraph break leaves no mark.
        auto* remarks = w.findChild<CardLabel*>(QStringLiteral("Label13"));
        QCOMPARE(remarks->text(), QStringLiteral("日当たり良好\n駐車場は敷地内\n"));
    }

    void hiddenElementsAreNotShown() {
        model::BukkenRecord r = model::SampleRecord();
        r.RoomNo.clear();
        r.FeeKind = 0;
        PrintImageWindow w(compose(r));
        // isVisible() is false for every child of a window not yet shown; without show() the
        // checks for hidden labels would pass for nothing.
        w.show();
        QVERIFY(!w.findChild<CardLabel*>(QStringLiteral("Label3"))->isVisible());
        QVERIFY(!w.findChild<CardLabel*>(QStringLiteral("Label10"))->isVisible());
        QVERIFY(!w.findChild<CardLabel*>(QStringLiteral("Label1(19)"))->isVisible());
        // One label that must stay, so the test also fails if the whole card disappears.
        QVERIFY(w.findChild<CardLabel*>(QStringLiteral("Label11"))->isVisible());
    }

    void roomBoxIsWhiteWithAFrame() {
        PrintImageWindow w(compose(model::SampleRecord()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* room = w.findChild<CardLabel*>(QStringLiteral("Label3"));
        // grab() gives device pixels; brought back to the window's own size, the picture can be
        // read with widget coordinates. Label geometry fits as it is, since the drawing area
        // starts at (0, 0) of the window.
        const QImage shot = w.grab().toImage().scaled(w.size());
        const QRect g = room->geometry();
        // right() and bottom() of a QRect are its last pixels inside, so the frame is looked for
        // within the label's own rectangle.
        QVERIFY(dark(shot.pixel(g.left(), g.center().y())));
        QVERIFY(dark(shot.pixel(g.right(), g.center().y())));
        QVERIFY(dark(shot.pixel(g.center().x(), g.top())));
        QVERIFY(dark(shot.pixel(g.center().x(), g.bottom())));
        QCOMPARE(QColor(shot.pixel(g.left() + 2, g.center().y())), QColor(Qt::white));
    }

    void fixedElementsWrapAndClip() {
        model::BukkenRecord r = model::SampleRecord();
        // 38 characters without a break, so a second line can only come from wrapping at the box
        // width.
        r.Address =
            sj("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ");
        // The remarks box begins at 4230 twips, above the address box's lower edge at 3705 + 630 =
        // 4335; its text would be counted as ink of the address.
        r.Remarks.clear();
        PrintImageWindow w(compose(r));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.grab().toImage().scaled(w.size());
        const QRect g = ui::TwRect(1200, 3705, 2775, 630);
        auto inkIn = [&](int top, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = g.left(); x <= g.right(); ++x)
                    n += dark(shot.pixel(x, y));
            return n;
        };
        const int line = g.height() / 2;
        QVERIFY(inkIn(g.top(), g.top() + line) > 50);        // first line
        QVERIFY(inkIn(g.top() + line, g.bottom()) > 50);     // broken at the width
        QCOMPARE(inkIn(g.bottom() + 1, g.bottom() + 40), 0); // cut at the height
        // Nothing beyond the width either.
        int beyond = 0;
        for (int y = g.top(); y <= g.bottom(); ++y)
            for (int x = g.right() + 1; x < g.right() + 8; ++x)
                beyond += dark(shot.pixel(x, y));
        QCOMPARE(beyond, 0);
    }

    void composeCardShowsModalPreviewUntilBack() {
        bool seen = false;
        // Queued now, run by the modal loop inside ComposeCard(), which does not return before the
        // window is closed. The click on the back button therefore comes last.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<PrintImageWindow*>(QApplication::activeModalWidget());
            QVERIFY(w);
            seen = true;
            QCOMPARE(w->findChild<CardLabel*>(QStringLiteral("Label5"))->text(),
                     QStringLiteral("50,000 "));
            w->findChild<QPushButton*>(ids::Back)->click();
        });
        card::ComposeCard(card::CardMode::Preview, model::SampleRecord());
        // The checks in the timer leave only its lambda when they fail; seen tells that the window
        // was really found.
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A text that will leave its box on paper: red round the box, a line
    // under the card saying so, and the card itself as it was.
    void overflowIsOutlinedAndToldUnderTheCard() {
        m_app.emplace(ScratchApp::Shipped::Copied);
        model::BukkenRecord r = model::SampleRecord();
        r.Code = "A01B02";
        // Four lines where the sample has two, which is more than Label13 holds.
        r.Remarks = sj("日当たり良好、南向き") + "\r\n" + sj("駐車場は敷地内に１台") + "\r\n" +
                    sj("ペット相談可") + "\r\n" + sj("楽器演奏は不可です");
        QImage outlined, plain;
        QRect box;
        QString told;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<PrintImageWindow*>(QApplication::activeModalWidget());
            QVERIFY(w);
            QVERIFY(w->problemLine());
            told = w->problemLine()->text();
            QCOMPARE(w->width(), 561);
            // The line adds to the window instead of taking from the card: it starts at y 393,
            // just after the card's last row, 392.
            QCOMPARE(w->height(), 393 + w->problemLine()->height());
            QCOMPARE(w->problemLine()->y(), 393);
            box = w->findChild<CardLabel*>(QStringLiteral("Label13"))->geometry();
            outlined = w->findChild<card::DrawingAreaWidget*>()->grab().toImage();
            w->backButton()->click();
        });
        card::ComposeCard(card::CardMode::Preview, r);
        QCOMPARE(told, QStringLiteral("備考が枠からはみ出します"));
        QCOMPARE(box, ui::TwRect(1200, 4230, 2775, 1095));

        // The same card without going through ComposeCard(): the window does not look for overflow
        // itself, so this picture serves as the one without an outline.
        PrintImageWindow w(compose(r));
        QVERIFY(!w.problemLine());
        QCOMPARE(w.size(), QSize(561, 393));
        plain = w.findChild<card::DrawingAreaWidget*>()->grab().toImage();
        QCOMPARE(outlined.size(), plain.size());
        // Red on the frame just outside the box; everywhere else the same.
        const QRect frame = box.adjusted(-1, -1, 1, 1);
        // A band three pixels wide: the frame's edge with one pixel to either side. With the left
        // edge at x = 100 it takes 99, 100 and 101, since the inner rectangle begins at 102.
        auto onFrame = [&](int x, int y) {
            return frame.adjusted(-1, -1, 1, 1).contains(x, y) &&
                   !frame.adjusted(2, 2, -2, -2).contains(x, y);
        };
        int red = 0, changed = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QColor c = outlined.pixelColor(x, y);
                if (onFrame(x, y))
                    red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                else
                    changed += c != plain.pixelColor(x, y);
            }
        // A closed ring one pixel wide has 2 × (width + height) − 4 pixels, so the outline has to
        // be thicker than one pixel to pass.
        QVERIFY2(red > 2 * (frame.width() + frame.height()), qPrintable(QString::number(red)));
        QCOMPARE(changed, 0);
    }

    void problemsOfTheWholeCardAreToldToo() {
        // Takes the place of the ScratchApp from init(), so the settings below have to be made
        // after it.
        m_app.emplace(ScratchApp::Shipped::Copied);
        model::State().settings.BackgroundFiles[1] = "BG09.WMF";
        model::State().settings.PrintScale = 1.5f;
        QString told;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<PrintImageWindow*>(QApplication::activeModalWidget());
            QVERIFY(w && w->problemLine());
            told = w->problemLine()->text();
            QVERIFY(!w->findChild<QWidget*>(QString::fromLatin1(card::ids::Outlines)));
            w->backButton()->click();
        });
        card::ComposeCard(card::CardMode::Preview, model::SampleRecord());
        QCOMPARE(told, QStringLiteral("カードが印刷範囲をオーバーします\n"
                                      "背景画像「BG09.WMF」がありません"));
    }

    // A bitmap covers the same part of the card in the preview as on paper,
    // whatever the screen's scale (run once more at scale 2).
    void bitmapCoversWhatItCoversOnPaper() {
        // Smaller than the 561×393 card, so its right and lower edges fall within the picture and
        // can be located.
        QImage bitmap(300, 200, QImage::Format_RGB32);
        bitmap.fill(QColor(0, 128, 0));
        QVERIFY(bitmap.save(m_app->filePath(QStringLiteral("SMALL.BMP")), "BMP"));
        model::State().settings.BackgroundFiles[1] = "SMALL.BMP";
        PrintImageWindow w(compose(model::SampleRecord()));
        const QImage& bg = w.findChild<card::DrawingAreaWidget*>()->background();
        const qreal ratio = bg.devicePixelRatio();
        QCOMPARE(ratio, w.devicePixelRatioF());
        // At ratio 2 the background is 1122×786 pixels, and at() looks up card point (299, 199) at
        // (598, 398).
        QCOMPARE(bg.size(), (QSizeF(561, 393) * ratio).toSize());
        auto at = [&](int x, int y) {
            return QColor(bg.pixel(qFloor(x * ratio), qFloor(y * ratio)));
        };
        // 299 and 199 are the last covered column and row; the white points keep one pixel away
        // from the edge, at 301 and 201.
        QCOMPARE(at(299, 199), QColor(0, 128, 0));
        QCOMPARE(at(301, 100), QColor(Qt::white));
        QCOMPARE(at(100, 201), QColor(Qt::white));
    }

    void previewWithMissingBackgroundIsWhite() {
        model::State().settings.BackgroundFiles[1] = "NOSUCH.WMF";
        PrintImageWindow w(compose(model::SampleRecord()));
        const QImage& bg = w.findChild<card::DrawingAreaWidget*>()->background();
        // A missing file still yields a whole picture, filled with white, and not a null image.
        QVERIFY(!bg.isNull());
        QCOMPARE(QColor(bg.pixel(5, 5)), QColor(Qt::white));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::PreviewTest)
#include "PreviewTest.moc"
