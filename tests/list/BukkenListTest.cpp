/*
 * Drives the property list window with simulated mouse and key events and checks its lines, marks,
 * message boxes, saved file and print jobs. A test writes a data file into a scratch application
 * folder, builds the window over it, queues the answers to the questions it expects, and then
 * clicks. Records have two positions that the tests keep apart: the slot in the global
 * PropertyList, in file order, and the line in the sorted list. A callback that writes into the
 * slot named by the global CurrentIndex stands in for the entry form. Most tests hold the window
 * directly, while those about hiding and closing go through the load, show and unload functions,
 * whose modal loop runs the test body from a timer.
 */
#include "ListTestSupport.h"

#include "card/PrintDeviceFactory.h"
#include "list/BukkenList.h"
#include "list/BukkenListIds.h"
#include "list/ListModel.h"
#include "list/ListWindowHost.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/PropertyFile.h"
#include "support/MessageAnswerer.h"
#include "support/ProblemAnswerer.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingPrinter.h"
#include "support/ScratchApp.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace mimosa::test {

namespace ids = list::ids;

using list::BukkenList;

namespace {

// The order is deliberately not sorted, so that slot and line numbers differ. The slots are C3=0,
// A1=1, E5=2, B2=3, D4=4, while the sorted list shows A1, B2, C3, D4, E5. The slot numbers
// expected further down follow from this order, so moving a record here changes them.
std::vector<model::BukkenRecord> fiveProperties() {
    return {Rec("C3", "コーポ緑", "103"), Rec("A1", "ハイツ青葉", "201"),
            Rec("E5", "メゾン桜", "5"), Rec("B2", "サンプルマンション", "102"),
            Rec("D4", "荘", "1")};
}

QString lineText(const BukkenList& w, int row) {
    return w.lines().data(w.lines().index(row)).toString();
}

QStringList lineTexts(const BukkenList& w) {
    QStringList t;
    for (int i = 0; i < w.lines().rowCount(); ++i)
        t << lineText(w, i);
    return t;
}

// Takes the first six columns of each line, which hold the space-padded code, and joins the
// trimmed results, so the five records give "A1,B2,C3,D4,E5" in list order.
QString codes(const BukkenList& w) {
    QStringList c;
    for (const QString& line : lineTexts(w))
        c << line.left(6).trimmed();
    return c.join(QLatin1Char(','));
}

// One character per line: '*' marked, '.' not.
QString marks(const BukkenList& w) {
    QString m;
    for (const QString& line : lineTexts(w))
        m += line.endsWith(QStringLiteral("★")) ? QLatin1Char('*') : QLatin1Char('.');
    return m;
}

QListView* listOf(BukkenList& w) {
    return w.findChild<QListView*>(ids::List);
}

QPushButton* button(BukkenList& w, const char* name) {
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

// QVERIFY returns only from the function it stands in. When the button is missing this helper
// records the failure and leaves, but the calling test goes on to its next statement.
void click(BukkenList& w, const char* name) {
    QPushButton* b = button(w, name);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// A press on a line at x twips-converted pixels from the list's right edge
// (frame included, as the list's width is).
void pressRow(BukkenList& w, int row, int pixelsFromRight, Qt::MouseButton b = Qt::LeftButton,
              bool doubleClick = false) {
    // The row must be scrolled into view, because the press is aimed at its rectangle in the
    // viewport. A row without a rectangle fails the check and nothing is pressed.
    QListView* list = listOf(w);
    const QRect r = list->visualRect(w.lines().index(row));
    QVERIFY(r.isValid());
    // The distance is measured on the whole list widget, but the event goes to its viewport, whose
    // origin lies inside the frame. mapFrom converts the x between the two; y needs no conversion
    // because visualRect is already in viewport coordinates.
    const int x = list->viewport()->mapFrom(list, QPoint(list->width() - pixelsFromRight, 0)).x();
    const QPoint at(x, r.center().y());
    QTest::mouseClick(list->viewport(), b, {}, at);
    // The first click above has already been sent, so a double click arrives as a full click
    // followed by this second sequence. Both parts use the same point and button.
    if (doubleClick) {
        // As the platform delivers it: the second press, then the double click.
        QTest::mousePress(list->viewport(), b, {}, at);
        QTest::mouseDClick(list->viewport(), b, {}, at);
        QTest::mouseRelease(list->viewport(), b, {}, at);
    }
}

// Left of the mark column: a plain selection.
void selectRow(BukkenList& w, int row) {
    // Asking for width - 40 pixels from the right gives x = width - (width - 40) = 40, that is, 40
    // pixels from the left edge whatever the width of the list.
    pressRow(w, row, listOf(w)->width() - 40);
}

// Hidden windows are passed over, since a loaded list window can exist without being shown. The
// result is null when none is visible, and runShown turns that into a test failure.
BukkenList* visibleListWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<BukkenList*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests on a single object and calls init and cleanup around
// each of them, and around each data row too. Whatever a test leaves in the members is therefore
// replaced before the next one starts.
class BukkenListTest : public QObject {
    Q_OBJECT

private:
    // The window is declared after the helpers it works with, so even without cleanup it would be
    // destroyed before them, members being destroyed in reverse order.
    std::unique_ptr<ScratchApp> m_app;
    std::unique_ptr<MessageAnswerer> m_boxes;
    // The cards have no backgrounds here: the check before a batch finds
    // that and goes on.
    std::unique_ptr<ProblemAnswerer> m_problems;
    std::unique_ptr<BukkenList> m_window;
    int m_formOpened = 0;
    // The CurrentIndex seen by the last form call. The starting value -2 is neither a slot nor the
    // -1 that a cancelled form writes, so it shows that no form has been opened.
    int m_formIndex = -2;

    // The file has to be written first because the window reads it in its constructor. The
    // returned reference belongs to m_window and is valid until cleanup or the next call of open.
    // The exposure result is ignored, so a platform that never reports exposure does not fail the
    // test here.
    BukkenList& open(const std::vector<model::BukkenRecord>& records) {
        m_app->writeDataFile(records);
        m_window = std::make_unique<BukkenList>();
        m_window->show();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(m_window.get());
        return *m_window;
    }

    // The entry form stand-ins: one stores a property, one is cancelled.
    void formStores(BukkenList& w, const model::BukkenRecord& r) {
        // The record is captured by value, so the callback may run long after the caller's
        // temporary is gone. It relies on the window having set CurrentIndex to the slot to fill:
        // the first unused one for an add, the record's own slot for an edit. Leaving CurrentIndex
        // alone is what distinguishes a stored entry from a cancelled one.
        w.setEntryForm([this, r](QWidget*) {
            ++m_formOpened;
            m_formIndex = model::State().CurrentIndex;
            model::State().PropertyList[static_cast<std::size_t>(m_formIndex)] = r;
        });
    }
    void formCancels(BukkenList& w) {
        // Setting CurrentIndex to -1 tells the window that the form was cancelled. The index is
        // noted before it is overwritten, so m_formIndex still shows which slot was offered.
        w.setEntryForm([this](QWidget*) {
            ++m_formOpened;
            m_formIndex = model::State().CurrentIndex;
            model::State().CurrentIndex = -1;
        });
    }

    // Shows the window through the start-up entry points and runs body inside
    // its modal loop; the window is hidden afterwards if body left it open.
    void runShown(const std::function<void(BukkenList&)>& body) {
        // The timer is queued before ShowListWindow because that call blocks until the window is
        // closed or hidden, and its event loop is what fires the timer. Capturing by reference
        // works since the call is still on the stack at that moment.
        QTimer::singleShot(0, [&] {
            BukkenList* w = visibleListWindow();
            if (!w) {
                QTest::qFail("list window not shown", __FILE__, __LINE__);
                return;
            }
            // A failed check inside body returns only from body. Control comes back here and
            // done(0) ends the modal loop, so a failure or a body that leaves the window open
            // cannot leave the test hanging.
            body(*w);
            if (w->isVisible())
                w->done(0);
        });
        list::ShowListWindow(nullptr);
    }

private slots:
    void init() {
        m_app = std::make_unique<ScratchApp>();
        m_boxes = std::make_unique<MessageAnswerer>(ui::Answer::No);
        m_problems = std::make_unique<ProblemAnswerer>();
        m_formOpened = 0;
        m_formIndex = -2;
    }
    // Both kinds of window go first, the one held here and the one owned by the load and unload
    // functions, while the message answerers and the scratch folder still exist. The scratch
    // application goes last because the others work on top of it.
    void cleanup() {
        m_window.reset();
        list::UnloadListWindow();
        m_problems.reset();
        m_boxes.reset();
        m_app.reset();
    }

    void windowIsLaidOutAsDrawn() {
        BukkenList& w = open({});
        QCOMPARE(w.windowTitle(), QStringLiteral("物件一覧"));
        QCOMPARE(w.size(), QSize(ui::Tw(4815), ui::Tw(5655)));
        const QPoint off = w.frameGeometry().center() - w.screen()->geometry().center();
        // manhattanLength adds the horizontal and the vertical offset, so 20 pixels off in both
        // directions gives 40 and already fails.
        QVERIFY2(off.manhattanLength() < 40, "the window is centred on its screen");

        struct Control {
            const char* name;
            const char* caption;
            QRect rect; // in its parent
            bool enabled;
        };
        const Control buttons[] = {
            {ids::MarkAll, "全選択", ui::TwRect(120, 120, 1455, 495), true},
            {ids::ClearMarks, "全解除", ui::TwRect(1680, 120, 1455, 495), true},
            {ids::InvertMarks, "反転", ui::TwRect(3240, 120, 1455, 495), true},
            {ids::Export, "外部出力", ui::TwRect(120, 720, 1455, 495), true},
            {ids::Html, "HTML作成", ui::TwRect(1680, 720, 1455, 495), true},
            {ids::PrintMarked, "一括印刷", ui::TwRect(3240, 720, 1455, 495), true},
            {ids::Edit, "修正", ui::TwRect(120, 1440, 975, 495), false},
            {ids::Add, "追加", ui::TwRect(1200, 1440, 975, 495), true},
            {ids::Delete, "削除", ui::TwRect(2280, 1440, 975, 495), false},
            {ids::Back, "戻る", ui::TwRect(3720, 1440, 975, 495), true},
        };
        QWidget* panel = w.findChild<QWidget*>(ids::ButtonPanel);
        QVERIFY(panel);
        // The panel fills the lower part of the window exactly: 3600 + 2055 = 5655 twips, the
        // window height checked above. The progress label further down is expected at the same
        // rectangle, so it covers the buttons when shown.
        QCOMPARE(panel->geometry(), ui::TwRect(0, 3600, 4815, 2055));
        // Collects the buttons in table order. The option buttons and the list are put in front of
        // them later, which makes the whole the expected tab order: options, list, buttons.
        QList<QWidget*> order;
        for (const Control& c : buttons) {
            QPushButton* b = button(w, c.name);
            QVERIFY2(b, c.name);
            QCOMPARE(b->text(), QString::fromUtf8(c.caption));
            QCOMPARE(b->parentWidget(), panel);
            QCOMPARE(b->geometry(), c.rect);
            QCOMPARE(b->isEnabled(), c.enabled);
            order << b;
        }
        const QColor purple(128, 0, 128);
        for (const char* name : {ids::Export, ids::Html, ids::PrintMarked})
            QCOMPARE(button(w, name)->palette().color(QPalette::Active, QPalette::ButtonText),
                     purple);
        QCOMPARE(button(w, ids::Add)->palette().color(QPalette::Active, QPalette::ButtonText),
                 QColor(0, 0, 192));

        const Control options[] = {
            {ids::Options[0], "売買", ui::TwRect(120, 120, 975, 270), false},
            {ids::Options[1], "賃貸", ui::TwRect(1200, 120, 975, 270), true},
            {ids::Options[2], "駐車場", ui::TwRect(2280, 120, 1215, 270), false},
        };
        QList<QWidget*> front;
        for (const Control& c : options) {
            auto* o = w.findChild<QRadioButton*>(QString::fromLatin1(c.name));
            QVERIFY2(o, c.name);
            QCOMPARE(o->text(), QString::fromUtf8(c.caption));
            QCOMPARE(o->geometry(), c.rect);
            QCOMPARE(o->isEnabled(), c.enabled);
            // The enabled flag of the table also serves as the expected checked state, because the
            // single option that can be used, 賃貸, is the one that is selected.
            QCOMPARE(o->isChecked(), c.enabled);
            front << o;
        }
        QListView* list = listOf(w);
        // The list starts at 120 and is 4575 wide, ending at 4695 and leaving the same 120 twips
        // free on the right of the 4815 wide window. It ends at 480 + 3000 = 3480, above the panel
        // at 3600.
        QCOMPARE(list->geometry(), ui::TwRect(120, 480, 4575, 3000));
        front << list;
        order = front + order;
        // The focus chain, keeping only the controls of the table.
        QList<QWidget*> chain;
        // Qt's focus chain is a ring that also passes through widgets such as the panel and the
        // list's viewport. The walk skips those and stops once it has gathered as many table
        // controls as expected, 3 options + 1 list + 10 buttons = 14.
        for (QWidget* x = order.first(); chain.size() < order.size(); x = x->nextInFocusChain())
            if (order.contains(x))
                chain << x;
        QCOMPARE(chain, order);

        auto* progress = w.findChild<QLabel*>(ids::Progress);
        QVERIFY(progress);
        QVERIFY(progress->isHidden());
        QCOMPARE(progress->geometry(), ui::TwRect(0, 3600, 4815, 2055));
        QCOMPARE(progress->text(), QStringLiteral("印刷中"));
        // A building name in the progress text is shown as typed, not as markup.
        QCOMPARE(progress->textFormat(), Qt::PlainText);
        QCOMPARE(progress->font().pointSizeF(), 18.0);
        // In front of the button panel: the last of the window's child widgets.
        QWidget* top = nullptr;
        // Qt keeps sibling widgets in children() in stacking order, with the topmost at the end.
        // Children that are not widgets are skipped, as they have no place in that order.
        for (QObject* child : w.children())
            if (child->isWidgetType())
                top = static_cast<QWidget*>(child);
        QCOMPARE(top, static_cast<QWidget*>(progress));
    }

    void loadsSortedAndUnmarked() {
        BukkenList& w = open(fiveProperties());
        QCOMPARE(codes(w), QStringLiteral("A1,B2,C3,D4,E5"));
        QCOMPARE(marks(w), QStringLiteral("....."));
        QCOMPARE(w.markedCount(), 0);
        QCOMPARE(model::State().RecordCount, std::int16_t(5));
        QCOMPARE(w.lines().data(w.lines().index(0), list::ListModel::SlotRole).toInt(), 1);
        // The name has nine full-width characters, 18 columns, and is cut to eight, 16 columns.
        // The shorter room number is padded with spaces so that the mark stays in its column.
        QCOMPARE(lineText(w, 1), QStringLiteral("B2     サンプルマンショ 102  ・"));
        QVERIFY(!button(w, ids::Edit)->isEnabled());
        QVERIFY(!button(w, ids::Delete)->isEnabled());
    }

    // Cutting by columns is hard when a full-width character would straddle the limit. In
    // "Aサンプルマンション" the A and seven characters take 15 columns, and the next one would need the
    // 16th and 17th. In the half-width name the sound mark ﾟ takes a column of its own.
    void columnsLineUpOnScreen() {
        // Names and rooms that straddle their columns, in half and full width.
        BukkenList& w =
            open({Rec("A1", "Aサンプルマンション", "１２３"), Rec("A2", "ｺｰﾎﾟｱｲｳｴｵｶｷｸｹｺｻｼｽｾ", "1"),
                  Rec("A3", "", ""), Rec("A4", "荘荘荘荘荘荘荘荘荘", "ﾛ１２")});
        const QFontMetricsF fm(listOf(w)->font());
        const double half = fm.horizontalAdvance(QLatin1Char('0'));
        // The column arithmetic only holds on screen if the font draws a full-width character
        // exactly twice as wide as a half-width one, so this is established before the lines are
        // measured.
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("荘")), 2 * half);
        for (const QString& line : lineTexts(w)) {
            QCOMPARE(fm.horizontalAdvance(line), list::LineColumns * half);
            // Removing the last character takes away the mark, one full-width character and so two
            // columns. What remains must have the same width on each line, or the marks would not
            // stand under each other.
            QCOMPARE(fm.horizontalAdvance(line.chopped(1)), (list::LineColumns - 2) * half);
        }
        // The whole line fits the list with room for its scroll bar.
        QVERIFY(list::LineColumns * half + 24 < listOf(w)->width());
    }

    void addInsertsSelectsAndMarks() {
        BukkenList& w = open(fiveProperties());
        formStores(w, Rec("C25", "新築ハイツ", "301"));
        click(w, ids::Add);
        QCOMPARE(m_formOpened, 1);
        QCOMPARE(m_formIndex, 5);
        QCOMPARE(model::State().RecordCount, std::int16_t(6));
        // Codes are compared character by character, not as numbers: C25 comes before C3 because
        // '2' is less than '3'.
        QCOMPARE(codes(w), QStringLiteral("A1,B2,C25,C3,D4,E5"));
        QCOMPARE(w.selectedLine(), 2);
        QCOMPARE(marks(w), QStringLiteral("..*..."));
        QCOMPARE(w.markedCount(), 1);
        QCOMPARE(w.lines().data(w.lines().index(2), list::ListModel::SlotRole).toInt(), 5);
        QVERIFY(button(w, ids::Edit)->isEnabled());
        QVERIFY(button(w, ids::Delete)->isEnabled());
    }

    void cancelledFormChangesNothing() {
        BukkenList& w = open(fiveProperties());
        // Starts from a line that is both selected and marked, so the checks would notice if
        // opening and cancelling the form lost either of them.
        pressRow(w, 3, 10); // select D4 and mark it
        const QStringList before = lineTexts(w);
        formCancels(w);
        click(w, ids::Add);
        click(w, ids::Edit);
        QCOMPARE(m_formOpened, 2);
        QCOMPARE(lineTexts(w), before);
        QCOMPARE(model::State().RecordCount, std::int16_t(5));
        QCOMPARE(w.markedCount(), 1);
        QCOMPARE(w.selectedLine(), 3);
    }

    // Qt Test calls this first and then runs the test of the same name once for each row, with a
    // fresh init and cleanup for each.
    void editMovesTheLineAndMarksIt_data() {
        QTest::addColumn<bool>("markedBefore");
        QTest::newRow("unmarked") << false;
        QTest::newRow("marked") << true;
    }
    void editMovesTheLineAndMarksIt() {
        QFETCH(bool, markedBefore);
        BukkenList& w = open(fiveProperties());
        if (markedBefore)
            pressRow(w, 0, 10);
        else
            selectRow(w, 0);
        pressRow(w, 4, 10); // E5 marked too
        // Clicking left of the mark column brings the selection back to A1 without touching its
        // mark. The press on E5 just before had moved the selection away.
        selectRow(w, 0);    // A1, slot 1
        formStores(w, Rec("D9", "ハイツ青葉", "202"));
        click(w, ids::Edit);
        QCOMPARE(m_formIndex, 1);
        QCOMPARE(codes(w), QStringLiteral("B2,C3,D4,D9,E5"));
        QCOMPARE(marks(w), QStringLiteral("...**"));
        // The count must be 2 for both rows. An unmarked A1 adds its new mark to that of E5, 1 +
        // 1; a marked A1 is already counted and must not be counted a second time, which would
        // give 3.
        QCOMPARE(w.markedCount(), 2);
        QCOMPARE(w.selectedLine(), 3);
        QCOMPARE(model::State().RecordCount, std::int16_t(5));
    }

    void doubleClickEdits() {
        BukkenList& w = open(fiveProperties());
        formStores(w, Rec("B2", "サンプルマンション", "103"));
        // The column arithmetic is that of selectRow, 40 pixels from the left edge, so the mark
        // column is not involved. The star expected at the end therefore comes from the edit and
        // not from the press.
        pressRow(w, 1, listOf(w)->width() - 40, Qt::LeftButton, true);
        QCOMPARE(m_formOpened, 1);
        QCOMPARE(m_formIndex, 3);
        QCOMPARE(lineText(w, 1), QStringLiteral("B2     サンプルマンショ 103  ★"));
    }

    void deleteAsksThenSelectsTheNextLine() {
        BukkenList& w = open(fiveProperties());
        pressRow(w, 1, 10); // B2, marked
        m_boxes->answer(ui::Answer::No);
        // The first answer is No, and everything must still be there afterwards. The question
        // quotes the full building name, not the name as cut for the list line.
        click(w, ids::Delete);
        QCOMPARE(m_boxes->seen.size(), qsizetype(1));
        const ui::MessageRecord& q = m_boxes->seen.back();
        QCOMPARE(q.text, QStringLiteral("「サンプルマンション 102」\r\nを削除します"));
        QCOMPARE(q.buttons, ui::Buttons::YesNo);
        QCOMPARE(q.defaultButton, ui::Answer::No);
        QCOMPARE(codes(w), QStringLiteral("A1,B2,C3,D4,E5"));

        m_boxes->answer(ui::Answer::Yes);
        click(w, ids::Delete);
        QCOMPARE(codes(w), QStringLiteral("A1,C3,D4,E5"));
        QCOMPARE(w.selectedLine(), 1);
        QCOMPARE(w.markedCount(), 0);
        // Deleting only blanks the code. The slot keeps its other fields and still counts in
        // RecordCount, so the slot numbers held by the other lines remain correct.
        QVERIFY(model::IsBlankCode(model::State().PropertyList[3].Code));
        QCOMPARE(model::State().PropertyList[3].BuildingName,
                 model::cp932::fromUtf8("サンプルマンション"));
        QCOMPARE(model::State().RecordCount, std::int16_t(5));
        QCOMPARE(m_boxes->unscripted, 0);
    }

    void deleteOfTheLastAndOfTheOnlyLine() {
        // The first room number carries a trailing space, which must not appear in the question:
        // 「ハイツ 1」.
        BukkenList& w = open({Rec("A1", "ハイツ", "1 "), Rec("B1", "荘", "2")});
        selectRow(w, 1);
        m_boxes->answer(ui::Answer::Yes);
        click(w, ids::Delete);
        QCOMPARE(m_boxes->seen.back().text, QStringLiteral("「荘 2」\r\nを削除します"));
        QCOMPARE(codes(w), QStringLiteral("A1"));
        // No line follows the deleted one, so the selection falls back to the new last line, 1 - 1
        // = 0. When the only line goes as well it becomes -1, and the buttons that need a
        // selection are disabled.
        QCOMPARE(w.selectedLine(), 0);
        QVERIFY(button(w, ids::Delete)->isEnabled());

        m_boxes->answer(ui::Answer::Yes);
        click(w, ids::Delete);
        QCOMPARE(m_boxes->seen.back().text, QStringLiteral("「ハイツ 1」\r\nを削除します"));
        QCOMPARE(w.lines().rowCount(), 0);
        QCOMPARE(w.selectedLine(), -1);
        QVERIFY(!button(w, ids::Edit)->isEnabled());
        QVERIFY(!button(w, ids::Delete)->isEnabled());
        QCOMPARE(m_boxes->unscripted, 0);
    }

    void markColumnPresses_data() {
        QTest::addColumn<int>("fromRight");
        QTest::addColumn<int>("buttonCode");
        QTest::addColumn<bool>("toggles");
        // The column is measured from the right edge of the list. A press at exactly this distance
        // is its first pixel and toggles the mark; one pixel more is outside and only selects.
        const int column = ui::Tw(640);
        QTest::newRow("left, near the edge") << 3 << int(Qt::LeftButton) << true;
        QTest::newRow("left, first pixel of the column") << column << int(Qt::LeftButton) << true;
        QTest::newRow("left, one pixel further left") << column + 1 << int(Qt::LeftButton) << false;
        QTest::newRow("left, on the name") << 200 << int(Qt::LeftButton) << false;
        QTest::newRow("right, in the column") << 10 << int(Qt::RightButton) << false;
        QTest::newRow("middle, in the column") << 10 << int(Qt::MiddleButton) << false;
    }
    void markColumnPresses() {
        QFETCH(int, fromRight);
        QFETCH(int, buttonCode);
        QFETCH(bool, toggles);
        BukkenList& w = open(fiveProperties());
        const auto b = static_cast<Qt::MouseButton>(buttonCode);
        pressRow(w, 2, fromRight, b);
        if (b == Qt::LeftButton) {
            QCOMPARE(w.selectedLine(), 2);
        } else {
            // Another button neither selects nor enables 修正 and 削除.
            QCOMPARE(w.selectedLine(), -1);
            QVERIFY(!button(w, ids::Edit)->isEnabled());
            QVERIFY(!button(w, ids::Delete)->isEnabled());
        }
        QCOMPARE(marks(w), toggles ? QStringLiteral("..*..") : QStringLiteral("....."));
        QCOMPARE(w.markedCount(), toggles ? 1 : 0);
        // The same press again, now on a line that may already be selected. A toggled mark must go
        // off again, so marking cannot depend on the selection changing; in the other rows nothing
        // was marked and nothing may be now.
        pressRow(w, 2, fromRight, b);
        QCOMPARE(marks(w), QStringLiteral("....."));
        QCOMPARE(w.markedCount(), 0);
    }

    void otherButtonsLeaveTheSelection_data() {
        QTest::addColumn<int>("buttonCode");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void otherButtonsLeaveTheSelection() {
        QFETCH(int, buttonCode);
        const auto b = static_cast<Qt::MouseButton>(buttonCode);
        BukkenList& w = open(fiveProperties());
        // A form is installed although none should open, so that one opened by mistake would be
        // counted in m_formOpened.
        formCancels(w);
        selectRow(w, 1);
        pressRow(w, 3, 200, b);
        QCOMPARE(w.selectedLine(), 1);
        pressRow(w, 3, 200, b, true); // a double click of that button edits nothing
        QCOMPARE(w.selectedLine(), 1);
        QCOMPARE(m_formOpened, 0);
        QCOMPARE(marks(w), QStringLiteral("....."));
    }

    void pressBelowTheLinesFlipsTheSelectedMark() {
        BukkenList& w = open(fiveProperties());
        QListView* list = listOf(w);
        const QRect last = list->visualRect(w.lines().index(4));
        const int x = list->viewport()->mapFrom(list, QPoint(list->width() - 10, 0)).x();
        const QPoint below(x, last.bottom() + 30);
        // Nothing selected yet: nothing to flip.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(marks(w), QStringLiteral("....."));
        selectRow(w, 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(marks(w), QStringLiteral(".*..."));
        QCOMPARE(w.markedCount(), 1);
        QCOMPARE(w.selectedLine(), 1);
        // Below the lines but left of the mark column: no flip.
        const int left = list->viewport()->mapFrom(list, QPoint(40, 0)).x();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(left, below.y()));
        QCOMPARE(marks(w), QStringLiteral(".*..."));
    }

    void pressInAnEmptyListDoesNothing() {
        BukkenList& w = open({});
        QListView* list = listOf(w);
        const int x = list->viewport()->mapFrom(list, QPoint(list->width() - 10, 0)).x();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, 10));
        QCOMPARE(w.selectedLine(), -1);
        QCOMPARE(w.markedCount(), 0);
        QVERIFY(!button(w, ids::Edit)->isEnabled());
    }

    void aSelectionOnceMadeStays() {
        BukkenList& w = open(fiveProperties());
        selectRow(w, 2);
        QListView* list = listOf(w);
        const QRect r = list->visualRect(w.lines().index(2));
        // In a Qt list with single selection a Ctrl click on the selected line normally clears the
        // selection. The window must prevent that, since 修正 and 削除 depend on a selected line.
        // Moving with the arrow key must still work.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
        QCOMPARE(w.selectedLine(), 2);
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(w.selectedLine(), 2);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w.selectedLine(), 3);
    }

    void markButtons() {
        BukkenList& w = open(fiveProperties());
        pressRow(w, 0, 10);
        pressRow(w, 3, 10);
        click(w, ids::InvertMarks); // 反転
        QCOMPARE(marks(w), QStringLiteral(".**.*"));
        QCOMPARE(w.markedCount(), 3);
        QCOMPARE(w.markedSlotsInListOrder(), (std::vector<int>{3, 0, 2}));
        click(w, ids::MarkAll); // 全選択
        QCOMPARE(marks(w), QStringLiteral("*****"));
        QCOMPARE(w.markedCount(), 5);
        click(w, ids::ClearMarks); // 全解除
        QCOMPARE(marks(w), QStringLiteral("....."));
        QCOMPARE(w.markedCount(), 0);
        QCOMPARE(codes(w), QStringLiteral("A1,B2,C3,D4,E5"));
    }

    void limitCountsDeletedSlots() {
        std::vector<model::BukkenRecord> many;
        // Fills every slot but one. The four-digit padding, K0000 to K2998, makes the text order
        // equal to the numeric order, and Z0001 then sorts behind them all.
        for (int i = 0; i < model::MaxRecords - 1; ++i)
            many.push_back(Rec(QString::asprintf("K%04d", i).toStdString(), "ビル", "1"));
        BukkenList& w = open(many);
        QCOMPARE(model::State().RecordCount, std::int16_t(2999));
        formStores(w, Rec("Z0001", "最後", "1"));
        click(w, ids::Add);
        QCOMPARE(m_formOpened, 1);
        QCOMPARE(model::State().RecordCount, std::int16_t(3000));

        selectRow(w, 0);
        m_boxes->answer(ui::Answer::Yes);
        click(w, ids::Delete);
        QCOMPARE(w.lines().rowCount(), 2999);
        // A blanked slot still takes up room: 2999 lines are shown but RecordCount is 3000, so the
        // add is refused. The refusal comes before the form, whose call count stays at 1.
        click(w, ids::Add);
        QCOMPARE(m_formOpened, 1);
        QCOMPARE(m_boxes->seen.back().text,
                 QStringLiteral("物件登録数が上限の 3000 に達しています"));
        QCOMPARE(m_boxes->seen.back().buttons, ui::Buttons::Ok);
        QCOMPARE(model::State().RecordCount, std::int16_t(3000));
        QCOMPARE(w.lines().rowCount(), 2999);
    }

    void returnKeepsMarksAndSelection() {
        m_app->writeDataFile(fiveProperties());
        // Builds the window without showing it. The showings that follow use this one instance,
        // which the comparison of addresses in the second body confirms.
        list::LoadListWindow();
        BukkenList* first = nullptr;
        runShown([&](BukkenList& w) {
            first = &w;
            pressRow(w, 1, 10);
            pressRow(w, 3, 10);
            selectRow(w, 2);
            click(w, ids::Back); // 戻る
            QVERIFY(!w.isVisible());
        });
        // Still null if no window appeared and the body never ran, in which case the second
        // showing would have nothing to compare with.
        QVERIFY(first);
        runShown([&](BukkenList& w) {
            QCOMPARE(&w, first);
            QCOMPARE(marks(w), QStringLiteral(".*.*."));
            QCOMPARE(w.markedCount(), 2);
            QCOMPARE(w.selectedLine(), 2);
            QVERIFY(button(w, ids::Edit)->isEnabled());
            click(w, ids::Back);
        });
        // Hiding writes nothing.
        QCOMPARE(m_app->readDataFile(), model::SerializePropertyData(fiveProperties(), 5));
    }

    void closeSavesAndTheNextShowingReloads() {
        m_app->writeDataFile(fiveProperties());
        list::LoadListWindow();
        runShown([&](BukkenList& w) {
            formStores(w, Rec("A0", "新築", "9"));
            click(w, ids::Add);
            selectRow(w, 2); // B2, slot 3
            m_boxes->answer(ui::Answer::Yes);
            click(w, ids::Delete);
            pressRow(w, 3, 10);
            QCOMPARE(model::State().RecordCount, std::int16_t(6));
            w.close();
        });
        // A check that fails inside the body only leaves the body, so the failure has to be asked
        // for here before the file is compared.
        QVERIFY(!QTest::currentTestFailed());
        // The saved file holds the live slots in slot order.
        std::vector<model::BukkenRecord> expected = fiveProperties();
        // Index 3 is B2 in slot order. The new record was stored in slot 5, behind the others, and
        // is therefore appended, although the list shows it first.
        expected.erase(expected.begin() + 3);
        expected.push_back(Rec("A0", "新築", "9"));
        QCOMPARE(m_app->readDataFile(),
                 model::SerializePropertyData(expected, static_cast<int>(expected.size())));

        runShown([&](BukkenList& w) {
            // The count falls from 6 to 5 because the blanked slot was not written to the file, so
            // reloading closes the gap.
            QCOMPARE(model::State().RecordCount, std::int16_t(5));
            QCOMPARE(codes(w), QStringLiteral("A0,A1,C3,D4,E5"));
            QCOMPARE(marks(w), QStringLiteral("....."));
            QCOMPARE(w.markedCount(), 0);
            QCOMPARE(w.selectedLine(), -1);
            QVERIFY(!button(w, ids::Edit)->isEnabled());
            QVERIFY(!button(w, ids::Delete)->isEnabled());
            // Slots were renumbered: A0 now follows the four older ones.
            QCOMPARE(w.lines().data(w.lines().index(0), list::ListModel::SlotRole).toInt(), 4);
        });
        QCOMPARE(m_boxes->unscripted, 0);
    }

    // What memory holds, as the file would.
    static std::string listInMemory() {
        // Qt Test runs only slots that return void and take no arguments, so this function and the
        // next are not mistaken for tests although they stand among the slots.
        const model::AppState& st = model::State();
        return model::SerializePropertyData(st.PropertyList, st.RecordCount);
    }
    // A save replaces the file by a new one: a new inode.
    ino_t dataFileInode() const {
        struct stat st {};
        // Comparing inodes detects a save even when it writes identical bytes, which a comparison
        // of contents would miss. A file that cannot be examined gives 0.
        return ::stat(model::PropertyFilePath().c_str(), &st) == 0 ? st.st_ino : 0;
    }

    void everyChangeIsOnDiskBeforeTheWindowTakesInputAgain_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("登録 of an add") << "add";
        QTest::newRow("登録 of an edit") << "edit";
        QTest::newRow("削除") << "delete";
    }
    void everyChangeIsOnDiskBeforeTheWindowTakesInputAgain() {
        QFETCH(QString, change);
        BukkenList& w = open(fiveProperties());
        const std::string before = m_app->readDataFile();
        formStores(w, Rec("F6", "新築ハイツ", "301"));
        if (change == QLatin1String("add")) {
            click(w, ids::Add);
        } else {
            selectRow(w, 1);
            if (change == QLatin1String("edit")) {
                click(w, ids::Edit);
            } else {
                m_boxes->answer(ui::Answer::Yes);
                click(w, ids::Delete);
            }
        }
        QCOMPARE(m_boxes->unscripted, 0);
        QVERIFY(m_app->readDataFile() != before);
        // The window is still open at this point, so the write must have happened within the click
        // itself and not at closing. The comparison with memory shows that the file holds the
        // whole change and not just some difference.
        QCOMPARE(m_app->readDataFile(), listInMemory());
    }

    void marksAndCancelsWriteNothing() {
        BukkenList& w = open(fiveProperties());
        const ino_t before = dataFileInode();
        pressRow(w, 0, 10);
        click(w, ids::MarkAll);
        click(w, ids::InvertMarks);
        formCancels(w);
        click(w, ids::Add);
        m_boxes->answer(ui::Answer::No);
        // Three ways of changing nothing in the data are covered together: marks, a cancelled form
        // and a deletion answered with No.
        selectRow(w, 2);
        click(w, ids::Delete);
        QCOMPARE(dataFileInode(), before);
    }

    void aFailingSaveIsToldOnceAndTriedAgainAtTheNextChange() {
        BukkenList& w = open(fiveProperties());
        const std::string before = m_app->readDataFile();
        {
            std::string folder = model::State().AppPath;
            // Removes the last character of AppPath, its trailing separator, to get the folder's
            // own name.
            folder.pop_back();
            ReadOnlyFolder readOnly(folder);
            // Write protection has no effect for some users and file systems, for example when
            // running as root. The test is skipped there, because the saves would succeed.
            if (!readOnly.active())
                QSKIP("this file system cannot refuse writes");
            for (int i = 0; i < 2; ++i) {
                selectRow(w, 0);
                m_boxes->answer(ui::Answer::Yes);
                click(w, ids::Delete);
            }
        }
        QCOMPARE(m_boxes->unscripted, 0);
        const QStringList told = m_boxes->texts().filter(QStringLiteral("保存できませんでした"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QStringLiteral("物件データを保存できませんでした\r\n") +
                                    QString::fromStdString(model::PropertyFilePath()) +
                                    QStringLiteral("\r\n理由: ")),
                 qPrintable(told[0]));
        // The file is unchanged while the list has already lost both lines: a failed save does not
        // undo the change in memory. The next save that succeeds then carries both deletions along
        // with the added record.
        QCOMPARE(m_app->readDataFile(), before);
        QCOMPARE(codes(w), QStringLiteral("C3,D4,E5"));
        // The folder takes files again: the next change saves all three.
        formStores(w, Rec("F6", "新築ハイツ", "301"));
        click(w, ids::Add);
        QCOMPARE(m_boxes->texts().filter(QStringLiteral("保存できませんでした")).size(), 1);
        QCOMPARE(m_app->readDataFile(), listInMemory());
        QCOMPARE(codes(w), QStringLiteral("C3,D4,E5,F6"));
    }

    void aDamagedFileIsReportedWhenTheWindowLoads() {
        m_app->writeDataFile(fiveProperties());
        std::string damaged = m_app->readDataFile();
        damaged.resize(damaged.size() - 3); // the last record loses its end
        model::WriteFileAtomic(model::PropertyFilePath(), damaged);
        // Built directly, since open would write an intact file over the damaged one. Records are
        // read in file order, so the four that survive are C3, A1, E5 and B2, and D4 at the end is
        // lost.
        BukkenList w;
        QCOMPARE(w.lines().rowCount(), 4);
        QCOMPARE(m_boxes->seen.size(), 1);
        QCOMPARE(m_boxes->seen[0].icon, ui::Icon::Exclamation);
        QVERIFY2(m_boxes->seen[0].text.contains(QStringLiteral("先頭から 4 件を読み込み")),
                 qPrintable(m_boxes->seen[0].text));
        // The backup must hold the damaged bytes exactly as they were found, so that a later save
        // of the four records does not destroy the only copy.
        QCOMPARE(model::ReadWholeFile(model::PropertyBackupFilePath()), damaged);
    }

    void closeThatCannotSaveKeepsTheWindowLoaded() {
        m_app->writeDataFile(fiveProperties());
        const std::string before = m_app->readDataFile();
        list::LoadListWindow();
        BukkenList* first = nullptr;
        {
            std::string folder = model::State().AppPath;
            folder.pop_back();
            ReadOnlyFolder readOnly(folder);
            if (!readOnly.active())
                QSKIP("this file system cannot refuse writes");
            // The whole showing lies inside the read-only scope, so both the save after the
            // deletion and the save at closing fail. The folder becomes writable again before the
            // second showing.
            runShown([&](BukkenList& w) {
                first = &w;
                selectRow(w, 0);
                m_boxes->answer(ui::Answer::Yes);
                click(w, ids::Delete);
                w.close();
            });
        }
        QVERIFY(first);
        // Only the part before the first carriage return is compared, because the path and the
        // system's reason follow on further lines.
        QCOMPARE(m_boxes->seen.back().text.section(QLatin1Char('\r'), 0, 0),
                 QStringLiteral("物件データを保存できませんでした"));
        QCOMPARE(m_app->readDataFile(), before);
        // Nothing was reloaded: the deletion is still there, and the next
        // close saves it.
        runShown([&](BukkenList& w) {
            QCOMPARE(&w, first);
            QCOMPARE(codes(w), QStringLiteral("B2,C3,D4,E5"));
            w.close();
        });
        std::vector<model::BukkenRecord> expected = fiveProperties();
        expected.erase(expected.begin() + 1);
        QCOMPARE(m_app->readDataFile(), model::SerializePropertyData(expected, 4));
    }

    void batchPrintsTheMarkedCardsInListOrder() {
        BukkenList& w = open(fiveProperties());
        // The marks are set in the order E5, A1, C3, so printing in the order of marking would
        // differ from the expected list order A1, C3, E5.
        pressRow(w, 4, 10); // E5
        pressRow(w, 0, 10); // A1
        pressRow(w, 2, 10); // C3
        auto* panel = w.findChild<QLabel*>(ids::Progress);
        // Every card's job on a recording device; what the window shows is
        // noted as each job is asked for.
        struct Seen {
            QString panelText;
            bool panelShown, controlsEnabled, stopEnabled, hourglass;
        };
        std::vector<Seen> seen;
        // Each device goes on filling its job after the next one has been added. A deque leaves
        // existing elements in place when it grows at the end, whereas a vector could move them
        // and leave the devices with dangling references.
        std::deque<RecordedJob> jobs;
        RecordedJob measuring;
        card::SetPrintDeviceFactory([&](const card::PrintJobInfo& info) {
            // The measuring devices record into a separate job, so that jobs and seen keep one
            // entry for each printed card and their indexes match.
            if (info.measureOnly) // the check before the batch
                return std::make_unique<RecordingDevice>(measuring, RecordingOptions{});
            const QCursor* c = QApplication::overrideCursor();
            auto* stop = panel->findChild<QPushButton*>(QString::fromLatin1(ids::StopRun));
            // The window's state is copied at the moment a card asks for its device, in the middle
            // of the batch. After the click returns, the panel is hidden and the controls are
            // enabled again, and none of this could be observed.
            seen.push_back({panel->text(), panel->isVisible(),
                            listOf(w)->isEnabled() || button(w, "Command3D7")->isEnabled(),
                            stop && stop->isEnabled() && stop->isVisible(),
                            c && c->shape() == Qt::WaitCursor});
            jobs.emplace_back().code = info.code;
            return std::make_unique<RecordingDevice>(jobs.back(), RecordingOptions{});
        });
        m_boxes->answer(ui::Answer::Yes);
        click(w, ids::PrintMarked); // 一括印刷
        // The factory refers to local variables of this test, so it has to be removed before they
        // go out of scope.
        card::SetPrintDeviceFactory({});

        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("一括印刷を開始します")});
        QCOMPARE(m_boxes->seen[0].defaultButton, ui::Answer::Yes);
        QCOMPARE(jobs.size(), std::size_t(3));
        const char* expectedCodes[] = {"A1    ", "C3    ", "E5    "};
        const char* expectedNames[] = {"ハイツ青葉", "コーポ緑", "メゾン桜"};
        // The total is the number of marked cards, 3, not the five in the list. The code keeps its
        // padding to six characters.
        const char* expectedText[] = {
            "《印刷中》1/3件\n\nA1    \nハイツ青葉\n201",
            "《印刷中》2/3件\n\nC3    \nコーポ緑\n103",
            "《印刷中》3/3件\n\nE5    \nメゾン桜\n5",
        };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(jobs[i].code, std::string(expectedCodes[i]));
            QVERIFY(jobs[i].started && jobs[i].ended);
            QVERIFY2(jobs[i].findText(QString::fromUtf8(expectedNames[i])), expectedNames[i]);
            QCOMPARE(seen[i].panelText, QString::fromUtf8(expectedText[i]));
            QVERIFY(seen[i].panelShown);
            QVERIFY(!seen[i].controlsEnabled);
            QVERIFY(seen[i].stopEnabled);
            QVERIFY(seen[i].hourglass);
        }
        QVERIFY(panel->isHidden());
        QVERIFY(w.isEnabled());
        QVERIFY(listOf(w)->isEnabled() && button(w, "Command3D10")->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // Printing does not use up the marks, so the same cards could be printed again.
        QCOMPARE(marks(w), QStringLiteral("*.*.*"));
        QCOMPARE(w.markedCount(), 3);
    }

    void batchAnsweredNoPrintsNothing() {
        BukkenList& w = open(fiveProperties());
        pressRow(w, 1, 10);
        RecordingPrinter printer;
        m_boxes->answer(ui::Answer::No);
        click(w, ids::PrintMarked);
        QCOMPARE(printer.jobs().size(), std::size_t(0));
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("一括印刷を開始します")});
        QVERIFY(w.findChild<QLabel*>(ids::Progress)->isHidden());
        QVERIFY(w.isEnabled());
        QCOMPARE(marks(w), QStringLiteral(".*..."));
    }

    void refusedCardsAreToldOnceAfterTheRun() {
        BukkenList& w = open(fiveProperties());
        click(w, ids::MarkAll); // 全選択
        RecordingOptions refusing;
        // Each job starts normally and is refused only at its end. Such a refusal says nothing
        // about the next card, so all five are tried and the failures are gathered into one
        // report.
        refusing.failEnd = true;
        RecordingPrinter printer(refusing);
        m_boxes->answer(ui::Answer::Yes);
        click(w, ids::PrintMarked);
        QCOMPARE(printer.jobs().size(), std::size_t(5));
        // The question, then one report for the five refused jobs.
        QCOMPARE(m_boxes->seen.size(), qsizetype(2));
        QVERIFY(m_boxes->seen[1].text.startsWith(QStringLiteral("印刷に失敗しました")));
        QVERIFY(w.isEnabled());
    }

    // A refusal that every later card would meet the same way ends the batch
    // with its one message, instead of one message per marked card.
    void aRefusalEveryCardWouldMeetEndsTheBatch_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        // The number of print jobs expected for each cause. With an unwritable temp.bmp the batch
        // ends before a job reaches the printer, hence 0; in the other two cases the first card
        // gets that far and the remaining four do not.
        QTest::addColumn<int>("devices");
        QTest::newRow("too large for the paper")
            << "scale"
            << "印刷範囲をオーバーしました\r\n拡大率をもっと小さくして下さい" << 1;
        QTest::newRow("temp.bmp unwritable") << "temp"
                                             << "画像の一時保存に失敗しました" << 0;
        QTest::newRow("printer will not open") << "start"
                                               << "印刷に失敗しました" << 1;
    }
    void aRefusalEveryCardWouldMeetEndsTheBatch() {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        QFETCH(int, devices);
        BukkenList& w = open(fiveProperties());
        click(w, "Command3D7"); // 全選択
        RecordingOptions options;
        options.failStart = cause == QStringLiteral("start");
        RecordingPrinter printer(options);
        if (cause == QStringLiteral("scale"))
            model::State().settings.PrintScale = 3.0f; // over A4 either way
        // The optional allows the folder to be protected for one data row only, and after open has
        // written the data file. The reset after the click lifts the protection before the checks
        // and before the scratch folder is cleaned up.
        std::optional<ReadOnlyFolder> readOnly;
        if (cause == QStringLiteral("temp")) {
            readOnly.emplace(m_app->path().toStdString());
            if (!readOnly->active())
                QSKIP("the folder cannot be made read-only here");
        }
        m_boxes->answer(ui::Answer::Yes);
        click(w, "Command3D10"); // 一括印刷
        readOnly.reset();
        // Five cards are marked, but only two messages appear: the question at the start and a
        // single refusal.
        QCOMPARE(m_boxes->seen.size(), qsizetype(2));
        QVERIFY2(m_boxes->seen[1].text.startsWith(message), qPrintable(m_boxes->seen[1].text));
        QCOMPARE(printer.jobs().size(), std::size_t(devices));
        QCOMPARE(printer.pagesPrinted(), 0);
        QVERIFY(w.isEnabled());
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("Panel3D1"))->isHidden());
        QCOMPARE(marks(w), QStringLiteral("*****"));
    }

    void exportButtonsRunOverTheMarkedLines() {
        BukkenList& w = open(fiveProperties());
        click(w, ids::Export); // 外部出力
        click(w, ids::Html);   // HTML作成
        QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("出力対象が未設定です"),
                                                QStringLiteral("出力対象が未設定です")}));

        QTemporaryDir out;
        // The setting is stored with a trailing slash, so that a file name can be appended to it
        // directly.
        model::State().settings.ExportPath = model::WithTrailingSlash(out.path().toStdString());
        pressRow(w, 3, 10); // D4, slot 4
        m_boxes->answer(ui::Answer::Yes);
        click(w, ids::Export);
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile exported(out.filePath(files.first()));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const std::vector<model::BukkenRecord> d4{fiveProperties()[4]};
        QCOMPARE(exported.readAll().toStdString(), model::SerializePropertyData(d4, 1));
        QVERIFY(w.isEnabled());
        QVERIFY(w.findChild<QLabel*>(ids::Progress)->isHidden());
    }

    void batchWithoutMarksSaysSo() {
        BukkenList& w = open(fiveProperties());
        click(w, ids::PrintMarked); // 一括印刷
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("印刷対象が未設定です")});
        QCOMPARE(m_boxes->seen[0].buttons, ui::Buttons::Ok);
        QCOMPARE(m_boxes->unscripted, 0);
    }
};

} // namespace mimosa::test

// Provides main with a QApplication, which widgets need, and runs the test class. The moc output
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(mimosa::test::BukkenListTest)
#include "BukkenListTest.moc"
