// The boxes of the entry form on their own: how record bytes map to box text
// and back, what input they admit, and select-all on focus.
#include "EntryTestSupport.h"

#include "entry/BoxText.h"
#include "entry/EntryLineEdit.h"
#include "entry/EntryTextEdit.h"
#include "entry/SelectAllOnFocus.h"

#include <QPushButton>

// Runs the entry form's text conversion and its two box widgets under Qt Test, without the form.
// The first two tests are table driven: a _data slot fills rows and the slot of the same name runs
// once per row, fetching columns by name. The others build a fresh box, feed it stored bytes,
// keys, a paste or input method text, and compare what it shows or gives back. Limits are counted
// in CP932 bytes, not characters. The metatype declaration lets BoxKind serve as a column type in
// those tables.
Q_DECLARE_METATYPE(mimosa::entry::BoxKind)

namespace mimosa::test {

using namespace entry;

class EntryBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // A CR LF pair shows as one line break, while a CR without its own LF shows as the marker
    // character, so CR CR LF becomes marker plus break. Without the marker the extra CR could not
    // be written back.
    void multiLineMapping_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QString m = QString(QChar(LoneCrMarker));
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << "a" + m + "\nb";
        QTest::newRow("trailing CR LF") << QByteArray("a\r\n") << QStringLiteral("a\n");
        QTest::newRow("lone CR at end") << QByteArray("a\r") << "a" + m;
        QTest::newRow("two lone CRs") << QByteArray("\r\ra") << m + m + "a";
        QTest::newRow("full width") << QByteArray(sj("４階建\r\r\n６畳").c_str())
                                    << QStringLiteral("４階建") + m + QStringLiteral("\n６畳");
    }
    void multiLineMapping() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ToBoxText(bytes.toStdString(), BoxKind::MultiLine), shown);
        // The same row is checked in reverse, so each mapping must lose nothing.
        QCOMPARE(QByteArray::fromStdString(FromBoxText(shown, BoxKind::MultiLine)), bytes);
    }

    void admitText_data() {
        QTest::addColumn<BoxKind>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("budget");
        QTest::addColumn<QString>("admitted");
        const auto C = BoxKind::Code, S = BoxKind::SingleLine, M = BoxKind::MultiLine;
        const auto N = BoxKind::Number;
        QTest::newRow("fits") << S << "abc" << 3 << "abc";
        QTest::newRow("cut ascii") << S << "abcd" << 3 << "abc";
        QTest::newRow("no room") << S << "a" << 0 << "";
        // Two characters take 4 bytes; the third would need 6 of 5.
        QTest::newRow("full width is two") << S << "あいう" << 5 << "あい";
        QTest::newRow("half-width kana is one") << S << "ｱｲｳ" << 2 << "ｱｲ";
        // The ASCII quote is admitted as ”, which takes two bytes, so the next row's budget of 1
        // admits nothing.
        QTest::newRow("quote") << S << "\"" << 2 << "”";
        QTest::newRow("quote without room") << S << "\"" << 1 << "";
        QTest::newRow("unmappable") << S << "한" << 2 << "？";
        // Two UTF-16 units but one character: the budget of 4 would hold two ？, yet only one may
        // appear.
        QTest::newRow("surrogate pair") << S << QString::fromUtf8("\xF0\x9F\x98\x80") << 4 << "？";
        QTest::newRow("wave dash as stored")
            << S << QString(QChar(0x301C)) << 2 << QString(QChar(0xFF5E));
        QTest::newRow("controls dropped") << S << "a\tb\nc\x7f" << 9 << "abc";
        QTest::newRow("marker dropped") << M << "a" + QString(QChar(LoneCrMarker)) << 9 << "a";
        QTest::newRow("line break is two") << M << "ab\ncd" << 4 << "ab\n";
        // After "ab" one byte is left and the break needs two. Admission stops there; "c" would
        // fit but must not slip in behind the refused break.
        QTest::newRow("break not split") << M << "ab\ncd" << 3 << "ab";
        QTest::newRow("CR LF and CR") << M << "a\r\nb\rc" << 9 << "a\nb\nc";
        QTest::newRow("code ascii only") << C << "Ａa1あ ~" << 9 << "a1 ~";
        QTest::newRow("code no quote") << C << "a\"b" << 9 << "ab";
        // The budget counts the narrowed digits: 5 bytes fit in 7, where the full-width input
        // would take 10.
        QTest::newRow("number full-width digits") << N << "５００００" << 7 << "50000";
        QTest::newRow("number full-width sign, point, blank") << N << "　－１．５" << 9 << " -1.5";
        QTest::newRow("number other text kept") << N << "あa" << 9 << "あa";
        QTest::newRow("number quote") << N << "＂" << 9 << "”";
        QTest::newRow("huge paste")
            << S << QString(100000, QChar(u'x')) << 12 << QString(12, QChar(u'x'));
    }
    void admitText() {
        QFETCH(BoxKind, kind);
        QFETCH(QString, input);
        QFETCH(int, budget);
        QFETCH(QString, admitted);
        QCOMPARE(AdmitText(input, kind, budget), admitted);
    }

    void lineEditKeepsProgramTextUncut() {
        EntryLineEdit box(6, BoxKind::SingleLine);
        // Nine full-width characters are 18 bytes, three times the limit. Text set by the program
        // is kept whole; the limit only holds back what the user adds.
        box.setBytes(sj("サンプルマンション"));
        QCOMPARE(box.text(), QStringLiteral("サンプルマンション"));
        typeText(&box, QStringLiteral("x")); // over the limit: refused
        QCOMPARE(box.text(), QStringLiteral("サンプルマンション"));
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_Backspace); // deleting still works
        QCOMPARE(box.text(), QStringLiteral("サンプルマンショ"));
    }

    void programTextShowsItsStart() {
        EntryLineEdit box(1, BoxKind::Number);
        box.setBytes("1.5");
        QCOMPARE(box.cursorPosition(), 0);
    }

    void lineEditCursorAfterACutPaste() {
        EntryLineEdit box(6, BoxKind::SingleLine);
        box.setBytes("ab");
        box.setCursorPosition(1);
        paste(&box, QStringLiteral("XYZW"));
        QCOMPARE(box.text(), QStringLiteral("aXYZWb"));
        box.setBytes("ab");
        box.setCursorPosition(1);
        // Four bytes are free, so four of the six letters go in. The result looks the same
        // wherever they were inserted, so only the cursor, at 1 + 4 = 5, shows that the right
        // place was used.
        paste(&box, QStringLiteral("bbbbbb")); // same letters as around the cursor
        QCOMPARE(box.text(), QStringLiteral("abbbbb"));
        QCOMPARE(box.cursorPosition(), 5);
        typeText(&box, QStringLiteral("q"));
        QCOMPARE(box.text(), QStringLiteral("abbbbb"));
    }

    void untouchedBoxGivesBackItsBytes() {
        // These bytes do not decode as CP932, as the check below confirms, so the shown text alone
        // could not reproduce them. An unedited box must return what it was given.
        const std::string odd = "\x85\x40\x81";
        bool valid = true;
        mimosa::model::cp932::toUtf8(odd, &valid);
        QVERIFY(!valid);
        EntryLineEdit line(30, BoxKind::SingleLine);
        line.setBytes(odd);
        QCOMPARE(line.bytes(), odd);
        EntryTextEdit text(130, 4);
        text.setBytes(odd + "x\r\r\n\n");
        QCOMPARE(text.bytes(), odd + "x\r\r\n\n");
        // Once edited, the box holds what it shows.
        typeText(&text, QStringLiteral("a"));
        QCOMPARE(text.bytes().substr(0, 1), std::string("a"));
        // Editing elsewhere must not flatten a stored CR CR LF into a plain CR LF.
        QVERIFY(text.bytes().find("\r\r\n") != std::string::npos);
    }

    void textEditLimitsIme() {
        EntryTextEdit box(5, 0);
        // Committed input method text is cut like typed text: two characters fill 4 of 5 bytes.
        // Return needs two more and is refused, while a single-byte "z" still fits.
        commitIme(&box, QStringLiteral("あいう"));
        QCOMPARE(box.toPlainText(), QStringLiteral("あい"));
        QTest::keyClick(&box, Qt::Key_Return); // 4 + 2 > 5
        QCOMPARE(box.toPlainText(), QStringLiteral("あい"));
        typeText(&box, QStringLiteral("z"));
        QCOMPARE(box.toPlainText(), QStringLiteral("あいz"));
    }

    void selectAllOnFocusSelectsTextBoxesOnly() {
        QLineEdit box;
        box.setText(QStringLiteral("50000"));
        box.setCursorPosition(2);
        SelectAllOnFocus(&box);
        QCOMPARE(box.selectedText(), QStringLiteral("50000"));
        QPushButton button(QStringLiteral("x"));
        SelectAllOnFocus(&button); // nothing to do, nothing breaks
        SelectAllOnFocus(nullptr);
    }

    void selectAllOnFocusOnEveryFocus() {
        QWidget window;
        auto* a = new QLineEdit(&window);
        auto* b = new QLineEdit(&window);
        b->move(0, 40);
        b->setText(QStringLiteral("abc"));
        InstallSelectAllOnFocus(b);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus changes reach the boxes only while their window is active, so the test cannot go
        // on before that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (Qt::FocusReason reason :
             {Qt::OtherFocusReason, Qt::TabFocusReason, Qt::BacktabFocusReason}) {
            // Focus must leave b first, or setting it again would raise no focus event. Moving b's
            // cursor then clears any selection left from the previous round.
            a->setFocus();
            b->setCursorPosition(1);
            b->setFocus(reason);
            QCOMPARE(b->selectedText(), QStringLiteral("abc"));
        }
        // Back from a context menu: the cursor stays where it was.
        a->setFocus();
        b->setCursorPosition(1);
        b->setFocus(Qt::PopupFocusReason);
        QVERIFY(!b->hasSelectedText());
        a->setFocus();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2));
        // Lets events still queued after the click run before the selection is read, since a mouse
        // press also places the cursor.
        QCoreApplication::processEvents();
        QCOMPARE(b->selectedText(), QStringLiteral("abc"));
        // Typing replaces the selected text, which is what selecting everything on focus is for.
        typeText(b, QStringLiteral("z"));
        QCOMPARE(b->text(), QStringLiteral("z"));
    }
};

} // namespace mimosa::test

// Supplies a main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(mimosa::test::EntryBoxesTest)
#include "EntryBoxesTest.moc"
