// Window centring where a window manager frames the windows: run on a
// display of its own with openbox (with-window-manager.sh).
#include "ui/Services.h"

#include <QDialog>
#include <QScreen>
#include <QTest>

namespace mimosa::test {

namespace {

bool framed(const QWidget& w) {
    return w.frameGeometry().size() != w.size();
}

// How far the outer frame's centre lies from the screen's.
QPoint offCentre(const QWidget& w) {
    const QRectF frame = w.frameGeometry();
    const QRectF screen = w.screen()->geometry();
    const QPointF d = frame.center() - screen.center();
    return {qRound(d.x()), qRound(d.y())};
}

bool centred(const QWidget& w) {
    const QPoint d = offCentre(w);
    return qAbs(d.x()) <= 1 && qAbs(d.y()) <= 1;
}

} // namespace

class CenterWindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The window manager may still be starting: show a window until it
        // gets framed.
        QWidget probe;
        probe.resize(100, 100);
        for (int attempt = 0; attempt < 40 && !framed(probe); ++attempt) {
            probe.show();
            QTest::qWaitFor([&] { return framed(probe); }, 250);
            probe.hide();
        }
        QVERIFY2(framed(probe), "the window manager frames no window");
    }

    void outerFrameIsCentred() {
        // The first window: its frame is known only once it is on screen.
        QDialog first;
        first.setFixedSize(400, 300);
        ui::CenterWindow(&first);
        first.show();
        QTRY_VERIFY(framed(first));
        QVERIFY(first.frameGeometry().top() < first.geometry().top()); // a title bar
        QTRY_VERIFY2(
            centred(first),
            qPrintable(
                QStringLiteral("%1,%2").arg(offCentre(first).x()).arg(offCentre(first).y())));

        // A window opened over it takes the same frame into account before it
        // is shown, so it does not jump.
        QDialog second(&first);
        second.setFixedSize(600, 200);
        ui::CenterWindow(&second);
        const QRect screen = second.screen()->geometry();
        const QMargins frame(first.geometry().left() - first.frameGeometry().left(),
                             first.geometry().top() - first.frameGeometry().top(),
                             first.frameGeometry().right() - first.geometry().right(),
                             first.frameGeometry().bottom() - first.geometry().bottom());
        const QSize outer = QSize(600, 200).grownBy(frame);
        QCOMPARE(second.pos(), QPoint(screen.left() + (screen.width() - outer.width()) / 2,
                                      screen.top() + (screen.height() - outer.height()) / 2));
        second.show();
        QTRY_VERIFY(framed(second));
        QTRY_VERIFY(centred(second));
    }
};

} // namespace mimosa::test

QTEST_MAIN(mimosa::test::CenterWindowFrameTest)
#include "CenterWindowFrameTest.moc"
