// The paper of the PDF output, chosen in our own page setup: what it offers,
// what it tells of the card, and that only ＯＫ changes the page.
#include "card/PdfPageSetup.h"
#include "card/PdfPageSetupIds.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "support/ScratchApp.h"
#include "support/WhenShown.h"

#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QtTest>

#include <optional>

namespace mimosa::test {

namespace page_ids = card::page_ids;

// What the dialog shows is tested on one built on the stack and never run. What it does to the
// page goes through inDialog(), and the page is read from card::PdfPageLayout() after the dialog
// has closed.
class PdfPageSetupTest : public QObject {
    Q_OBJECT
    std::optional<ScratchApp> m_app;

    // The page belongs to card::CurrentPrinter(), outside this object, so it outlasts a test;
    // init() sets it back to A4 portrait before each one.
    static void setPage(QPageSize::PageSizeId id, QPageLayout::Orientation o) {
        card::CurrentPrinter().setPageSize(QPageSize(id));
        card::CurrentPrinter().setPageOrientation(o);
    }
    template <typename T> static T* control(QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    // Opens the dialog modally and runs act in it.
    static void inDialog(const std::function<void(card::PdfPageSetup&)>& act) {
        // Set up before the dialog opens, since ShowPdfPageSetup() returns only when it is closed;
        // act runs inside that modal loop.
        auto watch = WhenShown(card::page_ids::Window, [&](QWidget* w) {
            auto* d = static_cast<card::PdfPageSetup*>(w);
            act(*d);
            // A failed check in act leaves only act, so the dialog may still be open; without
            // reject() the modal call would not return.
            if (d->isVisible())
                d->reject();
        });
        card::ShowPdfPageSetup(nullptr);
    }

private slots:
    void init() {
        // Replaces the ScratchApp of the test before, so settings changed there do not carry over.
        m_app.emplace();
        setPage(QPageSize::A4, QPageLayout::Portrait);
    }

    void showsTheCurrentPaper() {
        // Both differ from what init() set, so a dialog that ignored the printer would show A4
        // portrait and fail.
        setPage(QPageSize::JisB5, QPageLayout::Landscape);
        card::PdfPageSetup d;
        QCOMPARE(d.windowTitle(), QStringLiteral("用紙の設定"));
        auto* paper = control<QComboBox>(d, page_ids::Paper);
        QStringList items;
        for (int i = 0; i < paper->count(); ++i)
            items << paper->itemText(i);
        // The order counts too: the keyboard test steps through it. B4 and B5 are the JIS sizes,
        // 182×257 mm for B5 where ISO has 176×250.
        QCOMPARE(items,
                 (QStringList{QStringLiteral("A3（297×420mm）"), QStringLiteral("A4（210×297mm）"),
                              QStringLiteral("A5（148×210mm）"), QStringLiteral("B4（257×364mm）"),
                              QStringLiteral("B5（182×257mm）"),
                              QStringLiteral("レター（215.9×279.4mm）"),
                              QStringLiteral("リーガル（215.9×355.6mm）")}));
        QCOMPARE(paper->currentText(), QStringLiteral("B5（182×257mm）"));
        QVERIFY(control<QRadioButton>(d, page_ids::Landscape)->isChecked());
        bool helpKey = false;
        for (const QShortcut* key : d.findChildren<QShortcut*>())
            helpKey = helpKey || key->key() == QKeySequence(Qt::Key_F1);
        QVERIFY(helpKey);
    }

    void tellsWhetherTheCardFits_data() {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("fits");
        const QString a4 = QStringLiteral("A4（210×297mm）");
        const QString size1 =
            QStringLiteral("カードの大きさ 148.4×104mm\n（印刷倍率 1.00、余白 上0mm・左%1mm）");
        const QString size2 =
            QStringLiteral("カードの大きさ 296.8×207.9mm\n（印刷倍率 2.00、余白 上0mm・左0mm）");
        QTest::newRow("1.0 on A4") << 1.0f << 0 << a4 << false << size1.arg(0) << true;
        // 148.4 mm is just wider than the 148 mm of A5 portrait; turned to 210×148 it has room.
        QTest::newRow("1.0 on A5 portrait")
            << 1.0f << 0 << QStringLiteral("A5（148×210mm）") << false << size1.arg(0) << false;
        QTest::newRow("1.0 on A5 landscape")
            << 1.0f << 0 << QStringLiteral("A5（148×210mm）") << true << size1.arg(0) << true;
        // 296.8×207.9 mm needs a side of 297 mm across: A4 portrait is 210 wide, A4 landscape
        // 297×210, A3 portrait 297.
        QTest::newRow("2.0 on A4 portrait") << 2.0f << 0 << a4 << false << size2 << false;
        QTest::newRow("2.0 on A4 landscape") << 2.0f << 0 << a4 << true << size2 << true;
        QTest::newRow("2.0 on A3")
            << 2.0f << 0 << QStringLiteral("A3（297×420mm）") << false << size2 << true;
        // A margin moves the card off the paper's edge.
        QTest::newRow("1.0, 61 mm left on A4")
            << 1.0f << 61 << a4 << false << size1.arg(61) << true;
        // 61 + 148.4 = 209.4 mm stays within the 210 of A4; one millimetre more gives 210.4 and is
        // over.
        QTest::newRow("1.0, 62 mm left on A4")
            << 1.0f << 62 << a4 << false << size1.arg(62) << false;
    }
    void tellsWhetherTheCardFits() {
        QFETCH(float, scale);
        QFETCH(int, left);
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        QFETCH(QString, card);
        QFETCH(bool, fits);
        model::State().settings.PrintScale = scale;
        model::State().settings.LeftMargin = left;
        card::PdfPageSetup d;
        auto* box = control<QComboBox>(d, page_ids::Paper);
        // findText() gives -1 for a text not in the list, which would clear the choice, so the
        // rows spell the papers exactly as the list does.
        box->setCurrentIndex(box->findText(paper));
        QTest::mouseClick(
            control<QRadioButton>(d, landscape ? page_ids::Landscape : page_ids::Portrait),
            Qt::LeftButton);
        QCOMPARE(control<QLabel>(d, page_ids::CardSize)->text(), card);
        QLabel* fit = control<QLabel>(d, page_ids::Fit);
        QCOMPARE(fit->text(), fits ? QStringLiteral("この用紙に収まります。")
                                   : QStringLiteral("この用紙には収まりません。"));
        QCOMPARE(fit->palette().color(QPalette::WindowText),
                 fits ? QColor(Qt::black) : QColor(192, 0, 0));
    }

    void okByKeyboardChangesThePage() {
        inDialog([](card::PdfPageSetup& d) {
            // The focus starts in the paper list: A4 → A5 → B4.
            auto* paper = control<QComboBox>(d, page_ids::Paper);
            QCOMPARE(QApplication::focusWidget(), paper);
            QTest::keyClick(paper, Qt::Key_Down);
            QTest::keyClick(paper, Qt::Key_Down);
            QTest::keyClick(paper, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), control<QRadioButton>(d, page_ids::Portrait));
            // An arrow key moves the focus within the radio group and checks the button it
            // reaches.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QVERIFY(control<QRadioButton>(d, page_ids::Landscape)->isChecked());
            // Return on a radio button goes to the dialog's default button, so the page is taken
            // over without the mouse.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const QPageLayout page = card::PdfPageLayout();
        QCOMPARE(page.pageSize().id(), QPageSize::JisB4);
        QCOMPARE(page.orientation(), QPageLayout::Landscape);
        QCOMPARE(page.margins(), QMarginsF());
    }

    void cancelAndEscapeKeepThePage_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("ｷｬﾝｾﾙ") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelAndEscapeKeepThePage() {
        QFETCH(bool, escape);
        inDialog([escape](card::PdfPageSetup& d) {
            auto* paper = control<QComboBox>(d, page_ids::Paper);
            // A3 landscape differs from init()'s A4 portrait in both parts, so either one leaking
            // through would show below.
            paper->setCurrentIndex(0);
            QTest::mouseClick(control<QRadioButton>(d, page_ids::Landscape), Qt::LeftButton);
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(control<QPushButton>(d, page_ids::Cancel), Qt::LeftButton);
            // Checked inside act, because inDialog() would reject a dialog that is still open and
            // so hide a button that did nothing.
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(card::PdfPageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(card::PdfPageLayout().orientation(), QPageLayout::Portrait);
    }
};

} // namespace mimosa::test

// Makes a main() with a QApplication; the .moc include follows because the Q_OBJECT class is
// defined in this source and not in a header.
QTEST_MAIN(mimosa::test::PdfPageSetupTest)
#include "PdfPageSetupTest.moc"
