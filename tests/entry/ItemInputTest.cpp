// The entry form driven as a user drives it: keys, clicks, input-method
// commits and pastes; every message box answered through the responder.
#include "EntryTestSupport.h"
#include "model/SettingsFile.h"

#include "entry/EntryLineEdit.h"
#include "entry/EntryTextEdit.h"
#include "entry/ItemInputIds.h"
#include "model/AppState.h"
#include "support/MessageAnswerer.h"
#include "support/ScratchApp.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>

#include <memory>

namespace mimosa::test {

namespace ids = entry::ids;

using entry::EntryLineEdit;
using entry::EntryTextEdit;
using entry::ItemInput;
using model::BukkenRecord;
using model::State;

namespace {

// An edit-mode property that differs from the sample in every field.
BukkenRecord otherRecord() {
    // Values are picked so that a loss shows. Reserved 7 has no box, the fee is 3000 although
    // FeeKind 0 disables its box, 1.5 is exact in a float, and the code carries its padding to six
    // bytes.
    BukkenRecord r;
    r.Reserved = 7;
    r.Kind = 2;
    r.Code = "A1B2  ";
    r.RoomNo = "201";
    r.BuildingName = sj("ハイツ若葉");
    r.Layout = "3DK";
    r.Rent = 72000;
    r.DepositMonths = 1.5f;
    r.KeyMoneyMonths = 0;
    r.FeeKind = 0;
    r.FeeAmount = 3000;
    r.ParkingKind = 2;
    r.ParkingFee = 5000;
    r.RailLine = sj("東急");
    r.Station = sj("青葉台");
    r.WalkMinutes = 12;
    r.BusStop = "";
    r.BusMinutes = 0;
    r.Address = sj("横浜市青葉区");
    r.Facilities = sj("木造");
    r.Remarks = "";
    return r;
}

// The record's value of the number box named box.
double numberIn(const BukkenRecord& r, const QString& box) {
    // Widening each field to double lets one test column serve the integer and the float fields
    // alike. A box name outside this map makes at() throw.
    const std::map<QString, double> field = {{ids::Rent, r.Rent},
                                             {ids::DepositMonths, r.DepositMonths},
                                             {ids::KeyMoneyMonths, r.KeyMoneyMonths},
                                             {ids::FeeAmount, r.FeeAmount},
                                             {ids::ParkingFee, r.ParkingFee},
                                             {ids::WalkMinutes, r.WalkMinutes},
                                             {ids::BusMinutes, r.BusMinutes}};
    return field.at(box);
}

// Counting raw bytes is enough here: the second byte of a CP932 character starts at 0x40, so a CR
// (0x0D) cannot be half of one.
int crCount(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\r'));
}

} // namespace

// Each test opens a form over the global State(), drives it through its widgets, then reads the
// outcome from three places: State(), the boxes recorded in m_messages and the cards recorded in
// m_composer. The form is a local of the test, so it is gone before cleanup() takes the responder
// away. Helpers must stay above the private slots, because Qt Test runs every private slot there
// as a test, apart from init, cleanup and the _data functions.
class ItemInputTest : public QObject {
    Q_OBJECT

    std::optional<ScratchApp> m_app;
    // Questions with no answer given get No.
    std::optional<MessageAnswerer> m_messages;
    Composer m_composer;

    // CurrentIndex equal to RecordCount is what puts the form in add mode: slots 0 to 2 are in use
    // and slot 3 is the one a save fills. All three records carry the code A1B2, which the
    // duplicate-code test relies on.
    std::unique_ptr<ItemInput> openAdd() {
        auto& s = State();
        s.RecordCount = 3;
        for (int i = 0; i < 3; ++i)
            s.PropertyList[static_cast<std::size_t>(i)] = otherRecord();
        s.CurrentIndex = 3;
        return show();
    }
    // An index below RecordCount means edit mode. Just slot 1 is filled here, so a test that needs
    // a neighbour with certain contents has to set it itself.
    std::unique_ptr<ItemInput> openEdit(const BukkenRecord& r = otherRecord()) {
        auto& s = State();
        s.RecordCount = 3;
        s.PropertyList[1] = r;
        s.CurrentIndex = 1;
        return show();
    }
    // Keyboard focus exists only in an active window, and many tests compare focusWidget(), so the
    // form is activated and waited for. A timeout merely warns; the focus checks then fail by
    // themselves.
    static std::unique_ptr<ItemInput> show() {
        auto form = std::make_unique<ItemInput>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // A wrong name stops the whole run through qFatal, since QVERIFY leaves with a plain return
    // and so does not fit a function that returns a value.
    static EntryLineEdit* line(ItemInput* f, const char* name) {
        auto* w = f->findChild<EntryLineEdit*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no box %s", name);
        return w;
    }
    static EntryTextEdit* text(ItemInput* f, const char* name) {
        auto* w = f->findChild<EntryTextEdit*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no box %s", name);
        return w;
    }
    static QComboBox* combo(ItemInput* f, const char* name) {
        return f->findChild<QComboBox*>(QString::fromLatin1(name));
    }
    // The responder answers any message box while the click is being handled, so when this returns
    // the button's action is complete and its results can be read.
    static void click(ItemInput* f, const char* name) {
        auto* b = f->findChild<QPushButton*>(QString::fromLatin1(name));
        if (!b)
            qFatal("no button %s", name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Replaces the box's text by typing.
    static void retype(QWidget* box, const QString& t) {
        // The box is emptied before typing so that the byte limit counts from zero, and the
        // characters then go in one by one through the box's own input rules. An empty t leaves
        // the box empty.
        box->setFocus(Qt::OtherFocusReason);
        selectAllIn(box);
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, t);
    }
    // The record ｲﾒｰｼﾞ表示 hands to the card.
    BukkenRecord previewed(ItemInput* f) {
        // Exactly one new call is demanded, so a refused preview cannot pass off an earlier card
        // as the result. The record is returned as a copy because a later call may reallocate the
        // vector. Previewing also normalises the boxes, so their text can differ afterwards.
        const auto before = m_composer.calls.size();
        click(f, ids::Preview);
        if (m_composer.calls.size() != before + 1)
            qFatal("no preview");
        return m_composer.calls.back().record;
    }

private slots:
    // emplace destroys the previous test's ScratchApp before it builds the next one. As cleanup()
    // leaves m_app alone, the application state of a test lasts until the following init().
    void init() {
        m_app.emplace();
        m_messages.emplace(ui::Answer::No);
        // Assigning in place empties the recorded calls and keeps the object's address, which the
        // function set by install() captures.
        m_composer = Composer{};
        m_composer.install();
    }
    // Setting an empty composer drops the function that points into this fixture, so no card can
    // be recorded between tests.
    void cleanup() {
        m_messages.reset();
        entry::SetCardComposer({});
    }

    // Apart from the code, the expected texts are those of the default record a fresh ScratchApp
    // provides. The deposit is a float yet reads 2, without a decimal part. The default's fee kind
    // is not なし, hence the enabled fee box.
    void addModeStartsFromTheDefaultWithAnEmptyCode() {
        auto& d = State().settings.DefaultRecord;
        d.Code = "ZZ9   "; // a code in the default is never shown
        auto f = openAdd();
        QCOMPARE(f->windowTitle(), QStringLiteral("項目入力＆印刷（追加）"));
        QVERIFY(f->addMode());
        QVERIFY(line(f.get(), ids::Code)->isEnabled());
        QCOMPARE(line(f.get(), ids::Code)->text(), QString());
        QCOMPARE(line(f.get(), ids::BuildingName)->text(), QStringLiteral("サンプルマンション"));
        QCOMPARE(line(f.get(), ids::Rent)->text(), QStringLiteral("50000"));
        QCOMPARE(line(f.get(), ids::DepositMonths)->text(), QStringLiteral("2"));
        QCOMPARE(combo(f.get(), ids::Kind)->currentText(), QStringLiteral("マンション"));
        QCOMPARE(combo(f.get(), ids::FeeKind)->currentText(), QStringLiteral("共益費"));
        QVERIFY(line(f.get(), ids::FeeAmount)->isEnabled());
        QCOMPARE(text(f.get(), ids::Address)->toPlainText(),
                 QStringLiteral("横浜市旭区\n上白根９－９９"));
    }

    // Right after opening nothing has been normalised yet, so the code still shows its two padding
    // blanks.
    void editModeShowsTheEntryWithTheCodeBoxDisabled() {
        auto f = openEdit();
        QCOMPARE(f->windowTitle(), QStringLiteral("項目入力＆印刷（修正）"));
        QVERIFY(!f->addMode());
        QVERIFY(!line(f.get(), ids::Code)->isEnabled());
        QCOMPARE(line(f.get(), ids::Code)->text(), QStringLiteral("A1B2  "));
        QCOMPARE(line(f.get(), ids::DepositMonths)->text(), QStringLiteral("1.5"));
        QCOMPARE(combo(f.get(), ids::Kind)->currentIndex(), 2);
        // なし: the fee box is disabled but shows its value.
        QVERIFY(!line(f.get(), ids::FeeAmount)->isEnabled());
        QCOMPARE(line(f.get(), ids::FeeAmount)->text(), QStringLiteral("3000"));
        QVERIFY(line(f.get(), ids::ParkingFee)->isEnabled());
    }

    // The row of blanks shows that the code is trimmed before it is tested for being empty.
    void saveWithoutCodeIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }
    void saveWithoutCodeIsRefused() {
        QFETCH(QString, typed);
        auto f = openAdd();
        const BukkenRecord before = State().PropertyList[3];
        // The blanks around the rent are a marker: they vanish only if normalisation ran before
        // the missing code stopped the save.
        retype(line(f.get(), ids::Rent), QStringLiteral(" 60000 "));
        retype(line(f.get(), ids::Code), typed);
        click(f.get(), ids::Save);
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("物件コードが未入力です")});
        QCOMPARE(m_messages->seen[0].buttons, ui::Buttons::Ok);
        QCOMPARE(m_messages->seen[0].title, QStringLiteral("ミモザカード"));
        QVERIFY(f->isVisible());
        QVERIFY(State().PropertyList[3] == before);
        // The index still names slot 3, so the user can fill in the code and save to the same
        // slot.
        QCOMPARE(State().CurrentIndex, 3);
        QCOMPARE(QApplication::focusWidget(), line(f.get(), ids::Code));
        // The other boxes already show their normalised values.
        QCOMPARE(line(f.get(), ids::Rent)->text(), QStringLiteral("60000"));
        QCOMPARE(line(f.get(), ids::Code)->text(), QString());
    }

    // A save in add mode replaces the whole slot: the 5 put into Reserved after the form opened
    // must give way to the default's value. The code passes three steps, typed k7 becoming K7, its
    // blanks trimmed, then padded with four blanks to six bytes. An accepted save leaves
    // CurrentIndex at the slot, where a cancel sets it to -1.
    void saveWritesTheSlotAndCloses() {
        auto f = openAdd();
        State().PropertyList[3].Reserved = 5; // stale slot contents
        retype(line(f.get(), ids::Code), QStringLiteral(" k7 "));
        click(f.get(), ids::Save);
        QVERIFY(m_messages->seen.empty());
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(State().CurrentIndex, 3);
        BukkenRecord expected = State().settings.DefaultRecord;
        expected.Code = "K7    ";
        QVERIFY(State().PropertyList[3] == expected); // Reserved 0 included
    }

    // With RecordCount 3 the search covers slots 0 to 2. Case is ignored, so a1b2 meets A1B2,
    // while Z9 sits in slot 4 and must not be found.
    void codeOfAnotherPropertyAsksFirst_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::newRow("the same code") << "A1B2" << true;
        QTest::newRow("in lower case") << "a1b2" << true;
        QTest::newRow("another code") << "A1B3" << false;
        QTest::newRow("a code only past the slots in use") << "Z9" << false;
    }
    void codeOfAnotherPropertyAsksFirst() {
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        auto f = openAdd();
        // The trailing blanks in the name and room number must not reach the question, which joins
        // the two as 「メゾン桜 102」. Slot 2 also still holds A1B2 from openAdd(), so the expected text
        // pins that the first match alone is named.
        State().PropertyList[1].BuildingName = sj("メゾン桜  ");
        State().PropertyList[1].RoomNo = "102 ";
        State().PropertyList[0].Code = "      "; // deleted: never counts
        State().PropertyList[4].Code = "Z9    "; // beyond RecordCount
        auto* code = line(f.get(), ids::Code);
        code->setBytes(typed.toStdString()); // as pasted: lower case stays
        const BukkenRecord before = State().PropertyList[3];

        m_messages->answer(ui::Answer::No);
        click(f.get(), ids::Save);
        // A code nobody else uses is saved on this first click. The prepared No is not drawn on,
        // as no question comes up.
        if (!asked) {
            QVERIFY(m_messages->seen.empty());
            QCOMPARE(f->result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(m_messages->seen.size(), 1);
        const auto& q = m_messages->seen[0];
        QCOMPARE(q.buttons, ui::Buttons::YesNo);
        // With No as the default button, a stray Enter on the question does not store a second
        // property under the same code.
        QCOMPARE(q.defaultButton, ui::Answer::No);
        QCOMPARE(q.text, QStringLiteral("物件コード「%1」は次の物件にも使われています\r\n"
                                        "「メゾン桜 102」\r\nこのまま登録しますか")
                             .arg(typed));
        // No: the form stays, the code box has the focus, nothing is written.
        QVERIFY(f->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(code));
        QVERIFY(State().PropertyList[3] == before);

        // The refusal left the form usable, so the same code can be saved by a second click
        // answered with Yes. The expected value goes through FitCode because stored codes have a
        // fixed width.
        m_messages->answer(ui::Answer::Yes);
        click(f.get(), ids::Save);
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(State().PropertyList[3].Code, model::FitCode(typed.toStdString()));
    }

    // After this setup slots 1 and 2 share a code. The code box is disabled in edit mode, so the
    // user could not act on a question about it, and the save has to go through silently.
    void editAsksNothingAboutItsCode() {
        auto f = openEdit();
        State().PropertyList[2].Code = "A1B2  "; // two of them since an old file
        click(f.get(), ids::Save);
        QVERIFY(m_messages->seen.empty());
        QCOMPARE(f->result(), int(QDialog::Accepted));
    }

    // Reserved has no box, so its 7 can only come from the slot being edited. Comparing the whole
    // record also catches any other field that changes on its way through the boxes, such as the
    // padded code or the 1.5 months.
    void editSaveKeepsReserved() {
        auto f = openEdit();
        retype(line(f.get(), ids::RoomNo), QStringLiteral("305"));
        click(f.get(), ids::Save);
        BukkenRecord expected = otherRecord();
        expected.RoomNo = "305";
        QVERIFY(State().PropertyList[1] == expected);
    }

    // None of these three numbers has an item in its list, so the combo shows no selection, index
    // -1. Saving must write back the original number and not that index. Kind 5 and ParkingKind 3
    // prove it; FeeKind -1 alone could not, since it equals the index.
    void listFieldsOutsideTheirListsSurviveAnEdit() {
        BukkenRecord r = otherRecord();
        r.Kind = 5;
        r.FeeKind = -1;
        r.ParkingKind = 3;
        auto f = openEdit(r);
        QCOMPARE(combo(f.get(), ids::Kind)->currentIndex(), -1);
        retype(line(f.get(), ids::RoomNo), QStringLiteral("305"));
        click(f.get(), ids::Save);
        BukkenRecord expected = r;
        expected.RoomNo = "305";
        QVERIFY(State().PropertyList[1] == expected);
    }

    // The counterpart to the test above: once an item is chosen, the remembered 5 must not return.
    void aChosenItemReplacesAValueOutsideTheList() {
        BukkenRecord r = otherRecord();
        r.Kind = 5;
        auto f = openEdit(r);
        // This moves the index without Qt's activated signal, which is sent for a user's own
        // choice, so the replacement cannot hang on that signal.
        combo(f.get(), ids::Kind)->setCurrentIndex(1);
        click(f.get(), ids::Save);
        QCOMPARE(State().PropertyList[1].Kind, std::int16_t{1});
    }

    // Conversion to upper case belongs to the code and layout boxes and to typed keys. Layout is
    // cleared first because add mode fills it from the default, while the code box starts empty.
    void typedLowerCaseBecomesUpper() {
        auto f = openAdd();
        retype(line(f.get(), ids::Layout), QString());
        QTest::keyClicks(line(f.get(), ids::Layout), "2ldk");
        QCOMPARE(line(f.get(), ids::Layout)->text(), QStringLiteral("2LDK"));
        QTest::keyClicks(line(f.get(), ids::Code), "a1b2");
        QCOMPARE(line(f.get(), ids::Code)->text(), QStringLiteral("A1B2"));
        // Another box keeps what is typed.
        retype(line(f.get(), ids::RoomNo), QStringLiteral("b"));
        QCOMPARE(line(f.get(), ids::RoomNo)->text(), QStringLiteral("b"));
        // Pasted text is not converted.
        retype(line(f.get(), ids::Code), QString());
        paste(line(f.get(), ids::Code), QStringLiteral("ab1"));
        QCOMPARE(line(f.get(), ids::Code)->text(), QStringLiteral("ab1"));
        retype(line(f.get(), ids::Layout), QString());
        paste(line(f.get(), ids::Layout), QStringLiteral("1ldk"));
        QCOMPARE(line(f.get(), ids::Layout)->text(), QStringLiteral("1ldk"));
    }

    // The number of breaks is one less than the lines a box holds: two for the address, four for
    // the remarks and six for the facilities.
    void enterIsRefusedPastTheLineLimit_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("breaks");
        QTest::newRow("address") << ids::Address << 1;
        QTest::newRow("remarks") << ids::Remarks << 3;
        QTest::newRow("facilities") << ids::Facilities << 5;
    }
    void enterIsRefusedPastTheLineLimit() {
        QFETCH(QString, box);
        QFETCH(int, breaks);
        auto f = openAdd();
        auto* t = text(f.get(), box.toLatin1().constData());
        retype(t, QString());
        // Eight rounds offer eight breaks, more than any of the boxes accepts. In the address the
        // first Enter works and the later ones do nothing, so the remaining fourteen letters run
        // on in line two. That makes 16 letters and one CR LF, 18 bytes of the 42 allowed, so it
        // is the line limit that stops Enter and not the byte limit.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClicks(t, "ab");
            QTest::keyClick(t, Qt::Key_Return);
        }
        QCOMPARE(int(t->toPlainText().count(u'\n')), breaks);
        QCOMPARE(crCount(t->bytes()), breaks);
        // Every line break is CR LF in the record.
        QVERIFY(t->bytes().find("\r\n") != std::string::npos);
    }

    // shown is the box's text after a preview and stored the value in the record. They can differ:
    // the box keeps a fraction that an integer field has to round.
    void numbersAreNormalised_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::newRow("rent with blanks") << ids::Rent << " 50000 "
                                          << "50000" << 50000.0;
        QTest::newRow("rent as the card prints it") << ids::Rent << "135,000"
                                                    << "135000" << 135000.0;
        // The comma is followed by two digits, not three, so it is no grouping comma and reading
        // stops there: 50,00 gives 50.
        QTest::newRow("rent with a comma that does not group") << ids::Rent << "50,00"
                                                               << "50" << 50.0;
        QTest::newRow("fee with comma") << ids::FeeAmount << "2,000"
                                        << "2000" << 2000.0;
        QTest::newRow("parking with comma") << ids::ParkingFee << "8,000"
                                            << "8000" << 8000.0;
        // The commas an amount of the box's digits needs are not counted.
        QTest::newRow("rent of millions as the card prints it") << ids::Rent << "1,234,567"
                                                                << "1234567" << 1234567.0;
        QTest::newRow("fee of five digits with comma") << ids::FeeAmount << "12,000"
                                                       << "12000" << 12000.0;
        QTest::newRow("parking of five digits with comma") << ids::ParkingFee << "15,000"
                                                           << "15000" << 15000.0;
        // Text that does not begin with a number counts as 0 and raises no message, as with x1, a
        // lone point or an empty box further down.
        QTest::newRow("rent abc") << ids::Rent << "abc"
                                  << "0" << 0.0;
        QTest::newRow("rent -5") << ids::Rent << "-5"
                                 << "-5" << -5.0;
        // A half goes to the even neighbour: 2.5 is stored as 2 here, and the fee of 1.5 below is
        // stored as 2 as well.
        QTest::newRow("rent half to even") << ids::Rent << "2.5"
                                           << "2.5" << 2.0;
        // An exponent is read as part of the number, and the box then shows it written out in
        // plain digits.
        QTest::newRow("rent exponent") << ids::Rent << "2e3"
                                       << "2000" << 2000.0;
        QTest::newRow("rent empty") << ids::Rent << ""
                                    << "0" << 0.0;
        QTest::newRow("deposit 1") << ids::DepositMonths << "1"
                                   << "1" << 1.0;
        QTest::newRow("deposit .") << ids::DepositMonths << "."
                                   << "0" << 0.0;
        QTest::newRow("key money 9") << ids::KeyMoneyMonths << "9"
                                     << "9" << 9.0;
        QTest::newRow("fee 1.5") << ids::FeeAmount << "1.5"
                                 << "1.5" << 2.0;
        QTest::newRow("parking x1") << ids::ParkingFee << "x1"
                                    << "0" << 0.0;
        QTest::newRow("walk empty") << ids::WalkMinutes << ""
                                    << "0" << 0.0;
        QTest::newRow("walk 07") << ids::WalkMinutes << "07"
                                 << "7" << 7.0;
        QTest::newRow("bus empty") << ids::BusMinutes << ""
                                   << "0" << 0.0;
        QTest::newRow("bus -1") << ids::BusMinutes << "-1"
                                << "-1" << -1.0;
    }
    void numbersAreNormalised() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        auto f = openAdd();
        auto* b = line(f.get(), box.toLatin1().constData());
        retype(b, typed);
        // Nothing is rewritten while the user types. This line also proves that the box's length
        // limit let the whole text in; otherwise the later checks would be about a shortened
        // number.
        QCOMPARE(b->text(), typed);
        const BukkenRecord r = previewed(f.get());
        QCOMPARE(b->text(), shown);
        QCOMPARE(numberIn(r, box), stored);
        QVERIFY(m_messages->seen.empty());
    }

    // Pasted or composed full-width digits read as the number they show.
    void fullWidthNumbersBecomeHalfWidth_data() {
        // Here entered is the text right after typing, before any button is pressed, because the
        // change to half width happens on input. It has to come before the length check: the
        // deposit box takes one digit, and a full-width ２ would count as two bytes.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<double>("stored");
        QTest::newRow("rent") << ids::Rent << QStringLiteral("５００００") << "50000" << 50000.0;
        QTest::newRow("rent signed") << ids::Rent << QStringLiteral("－５") << "-5" << -5.0;
        // The full-width blank becomes a half-width one and stays in the box until normalisation
        // trims it.
        QTest::newRow("rent blank") << ids::Rent << QStringLiteral("　７") << " 7" << 7.0;
        QTest::newRow("deposit") << ids::DepositMonths << QStringLiteral("２") << "2" << 2.0;
        QTest::newRow("fee") << ids::FeeAmount << QStringLiteral("１．５") << "1.5" << 2.0;
        QTest::newRow("parking") << ids::ParkingFee << QStringLiteral("８０００") << "8000"
                                 << 8000.0;
        QTest::newRow("walk") << ids::WalkMinutes << QStringLiteral("１２") << "12" << 12.0;
        QTest::newRow("bus") << ids::BusMinutes << QStringLiteral("９") << "9" << 9.0;
    }
    void fullWidthNumbersBecomeHalfWidth() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, entered);
        QFETCH(double, stored);
        auto f = openAdd();
        auto* b = line(f.get(), box.toLatin1().constData());
        retype(b, typed);
        QCOMPARE(b->text(), entered);
        const BukkenRecord r = previewed(f.get());
        QCOMPARE(numberIn(r, box), stored);
        QVERIFY(m_messages->seen.empty());
    }

    // Half-width conversion is for number boxes. The room number is text, so its three full-width
    // digits reach the record as six bytes.
    void fullWidthStaysInTextBoxes() {
        auto f = openAdd();
        retype(line(f.get(), ids::RoomNo), QStringLiteral("１０２"));
        QCOMPARE(previewed(f.get()).RoomNo, sj("１０２"));
    }

    // Each row exceeds what its field can hold. The bus value 32767.5 would round to 32768, one
    // past the largest 16-bit integer; 1e39 is above the float maximum of about 3.4e38; 1e999
    // overflows even a double and must be refused, not stored as infinity.
    void numbersBeyondTheirFieldAreRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("typed"); // else set as a stored text would be
        QTest::addColumn<QString>("message");
        QTest::newRow("rent 1e20") << ids::Rent << "1e20" << true << "家賃の値が範囲外です";
        QTest::newRow("rent -3e9") << ids::Rent << "-3e9" << true << "家賃の値が範囲外です";
        QTest::newRow("fee 9e99") << ids::FeeAmount << "9e99" << true
                                  << "他費用の金額の値が範囲外です";
        QTest::newRow("parking 1e10")
            << ids::ParkingFee << "1e10" << true << "駐車場の料金の値が範囲外です";
        QTest::newRow("walk 99999")
            << ids::WalkMinutes << "99999" << false << "徒歩の分数の値が範囲外です";
        QTest::newRow("bus 32767.5")
            << ids::BusMinutes << "32767.5" << false << "バスの分数の値が範囲外です";
        QTest::newRow("deposit 1e39")
            << ids::DepositMonths << "1e39" << false << "敷金の値が範囲外です";
        QTest::newRow("key money 1e999")
            << ids::KeyMoneyMonths << "1e999" << false << "礼金の値が範囲外です";
    }
    void numbersBeyondTheirFieldAreRefused() {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(bool, typed);
        QFETCH(QString, message);
        auto f = openAdd();
        const BukkenRecord before = State().PropertyList[3];
        auto* b = line(f.get(), box.toLatin1().constData());
        // setBytes is not held to the typing limit. The deposit box takes a single digit from the
        // keyboard, so a text like 1e39 can get in only this way.
        if (typed)
            retype(b, value);
        else
            b->setBytes(value.toStdString());
        // With a code present, the save cannot be refused for a missing code instead of for the
        // number.
        retype(line(f.get(), ids::Code), QStringLiteral("X1"));
        // All three buttons must refuse with this one message, and must do so again although an
        // earlier click already handled the same box. For the print button it also means that the
        // range check comes before the question whether to print.
        for (const char* button : {ids::Preview, ids::Print, ids::Save}) {
            m_messages->seen.clear();
            click(f.get(), button);
            QCOMPARE(m_messages->texts(), QStringList{message});
            QCOMPARE(QApplication::focusWidget(), b);
        }
        QVERIFY(m_composer.calls.empty());
        QVERIFY(f->isVisible());
        QVERIFY(State().PropertyList[3] == before);
        // ﾃﾞﾌｫﾙﾄ登録 refuses it too and leaves the default alone.
        const BukkenRecord defaultBefore = State().settings.DefaultRecord;
        m_messages->seen.clear();
        // Registering the default works the other way round: the question comes first and the
        // check follows, so the refusal is the second text.
        m_messages->answer(ui::Answer::Yes);
        click(f.get(), ids::RegisterDefault);
        QCOMPARE(m_messages->texts().size(), 2);
        QCOMPARE(m_messages->texts()[1], message);
        QVERIFY(State().settings.DefaultRecord == defaultBefore);
    }

    // Both numbers are short enough to type yet close to the 32-bit limits of 2147483647 and
    // -2147483648. After the preview the rent box shows ten digits, more than its seven-digit
    // typing limit, so a normalised value must not be cut to that limit.
    void largestValuesThatFitAreStored() {
        auto f = openAdd();
        retype(line(f.get(), ids::Rent), QStringLiteral("2.1e9"));
        retype(line(f.get(), ids::FeeAmount), QStringLiteral("-2e9"));
        const BukkenRecord r = previewed(f.get());
        QVERIFY(m_messages->seen.empty());
        QCOMPARE(r.Rent, 2100000000);
        QCOMPARE(r.FeeAmount, -2000000000);
        QCOMPARE(line(f.get(), ids::Rent)->text(), QStringLiteral("2100000000"));
    }

    // Twenty bytes are ten full-width characters. Fifteen of them become lines of 10 and 5, and
    // twenty-one become 10, 10 and 1. The latter gives three lines although Enter stops at two, so
    // wrapping is not bound by the limit for typed breaks.
    void addressIsWrappedAtTwentyBytes_data() {
        QTest::addColumn<int>("chars");
        QTest::addColumn<QStringList>("lines");
        const QString ten = QString(10, QChar(u'区'));
        QTest::newRow("15") << 15 << QStringList{ten, QString(5, QChar(u'区'))};
        QTest::newRow("21") << 21 << QStringList{ten, ten, QStringLiteral("区")};
    }
    void addressIsWrappedAtTwentyBytes() {
        QFETCH(int, chars);
        QFETCH(QStringList, lines);
        auto f = openAdd();
        auto* a = text(f.get(), ids::Address);
        retype(a, QString());
        commitIme(a, QString(chars, QChar(u'区')));
        // The committed text stays on one line at first; the breaks appear when a button reads the
        // form.
        QCOMPARE(a->toPlainText(), QString(chars, QChar(u'区')));
        const BukkenRecord r = previewed(f.get());
        QCOMPARE(a->toPlainText(), lines.join(u'\n'));
        QStringList sjLines;
        std::string expected;
        // The record joins the lines with CR LF while the widget's text uses a bare line feed, so
        // the expected bytes are built separately.
        for (const QString& l : lines)
            expected += (expected.empty() ? "" : "\r\n") + model::cp932::fromQString(l);
        QCOMPARE(r.Address, expected);
        // The text now holds a line break: Enter is refused.
        a->setFocus();
        a->moveCursor(QTextCursor::End);
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(a->toPlainText(), lines.join(u'\n'));
        // Wrapping again changes nothing.
        QVERIFY(previewed(f.get()).Address == expected);
    }

    // Recalling replaces what was typed, so it asks first and a No keeps the edits. After a Yes
    // every box follows the default except the code, which identifies the property being edited.
    void recallDefaultKeepsTheCode() {
        auto f = openEdit();
        retype(line(f.get(), ids::BuildingName), QStringLiteral("変更"));
        m_messages->answer(ui::Answer::No);
        click(f.get(), ids::RecallDefault);
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("デフォルトを呼び出します")});
        QCOMPARE(m_messages->seen[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(m_messages->seen[0].defaultButton, ui::Answer::Yes);
        QCOMPARE(line(f.get(), ids::BuildingName)->text(), QStringLiteral("変更"));

        m_messages->answer(ui::Answer::Yes);
        click(f.get(), ids::RecallDefault);
        QCOMPARE(line(f.get(), ids::Code)->text(), QStringLiteral("A1B2  "));
        QCOMPARE(line(f.get(), ids::BuildingName)->text(), QStringLiteral("サンプルマンション"));
        click(f.get(), ids::Save);
        BukkenRecord expected = State().settings.DefaultRecord;
        expected.Code = "A1B2  ";
        // Although the other values now come from the default, the save still fills Reserved from
        // the slot, as in any edit.
        expected.Reserved = 7; // the slot's own
        QVERIFY(State().PropertyList[1] == expected);
    }

    // Registering overwrites the stored default, so here the question offers No as its default
    // button, unlike the one for recalling.
    void registerDefaultAsksWithNoAsDefault() {
        auto f = openAdd();
        const BukkenRecord before = State().settings.DefaultRecord;
        retype(line(f.get(), ids::BuildingName), QStringLiteral("新しい物件"));
        m_messages->answer(ui::Answer::No);
        click(f.get(), ids::RegisterDefault);
        QCOMPARE(m_messages->texts(),
                 QStringList{QStringLiteral("現在の入力値をデフォルトとして登録します")});
        QCOMPARE(m_messages->seen[0].defaultButton, ui::Answer::No);
        QVERIFY(State().settings.DefaultRecord == before);
        // No validation ran either.
        retype(line(f.get(), ids::Rent), QStringLiteral(" 1 "));
        m_messages->answer(ui::Answer::No);
        click(f.get(), ids::RegisterDefault);
        QCOMPARE(line(f.get(), ids::Rent)->text(), QStringLiteral(" 1 "));
    }

    // Registering writes to the settings straight away, so a later cancel gives up the property
    // but not the new default. The inner block destroys the first form before the second opens,
    // which shows that the values come from State() and not from widgets left over.
    void registeredDefaultOutlivesCancel() {
        {
            auto f = openAdd();
            retype(line(f.get(), ids::BuildingName), QStringLiteral("新しい物件"));
            retype(line(f.get(), ids::Rent), QStringLiteral(" 61000"));
            retype(line(f.get(), ids::Code), QStringLiteral("q9"));
            m_messages->answer(ui::Answer::Yes);
            click(f.get(), ids::RegisterDefault);
            QCOMPARE(State().settings.DefaultRecord.BuildingName, sj("新しい物件"));
            QCOMPARE(State().settings.DefaultRecord.Rent, 61000);
            // The default record keeps the code typed with it, in upper case and padded, and yet
            // the form opened next starts with an empty code box.
            QCOMPARE(State().settings.DefaultRecord.Code, std::string("Q9    "));
            QCOMPARE(line(f.get(), ids::Rent)->text(), QStringLiteral("61000"));
            click(f.get(), ids::Cancel);
            // Cancelling clears the index, so openAdd() has to set it again for the second form.
            QCOMPARE(State().CurrentIndex, -1);
        }
        auto f = openAdd();
        QCOMPARE(line(f.get(), ids::BuildingName)->text(), QStringLiteral("新しい物件"));
        QCOMPARE(line(f.get(), ids::Rent)->text(), QStringLiteral("61000"));
        QCOMPARE(line(f.get(), ids::Code)->text(), QString());
    }

    // A fresh ScratchApp has no settings file, so its absence after a No proves that nothing was
    // written.
    void registeredDefaultIsInTheSettingsFileAtOnce() {
        auto f = openAdd();
        retype(line(f.get(), ids::BuildingName), QStringLiteral("新しい物件"));
        m_messages->answer(ui::Answer::No);
        click(f.get(), ids::RegisterDefault);
        QVERIFY(!model::ReadWholeFile(model::SettingsFilePath()));

        m_messages->answer(ui::Answer::Yes);
        click(f.get(), ids::RegisterDefault);
        // Written before the form takes input again: the default property
        // lives in the settings file.
        const auto written = model::ReadWholeFile(model::SettingsFilePath());
        QVERIFY(written);
        // Comparing with the serialised current settings shows that the file is complete and up to
        // date. Parsing it back then shows that the next start could read it.
        QCOMPARE(*written, model::SerializeSettings(State().settings));
        model::Settings back;
        QVERIFY(model::ParseSettings(*written, back));
        QCOMPARE(back.DefaultRecord.BuildingName, sj("新しい物件"));
        QCOMPARE(m_messages->texts().size(), 2); // the two questions, no failure
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("ｷｬﾝｾﾙ") << 0;
        QTest::newRow("close box") << 1;
    }
    // The button and the window's close box must end alike: result Rejected and CurrentIndex -1.
    // Copies of the whole list and of the default are compared, so a write to any slot would be
    // noticed, not just one to the edited slot.
    void cancelChangesNothing() {
        QFETCH(int, how);
        auto f = openEdit();
        const auto listBefore = State().PropertyList;
        const auto defaultBefore = State().settings.DefaultRecord;
        retype(line(f.get(), ids::BuildingName), QStringLiteral("変更"));
        retype(line(f.get(), ids::Rent), QStringLiteral("1"));
        if (how == 0)
            click(f.get(), ids::Cancel);
        else
            QVERIFY(f->close());
        QVERIFY(!f->isVisible());
        QCOMPARE(State().CurrentIndex, -1);
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QVERIFY(State().PropertyList == listBefore);
        QVERIFY(State().settings.DefaultRecord == defaultBefore);
        QVERIFY(m_messages->seen.empty());
    }

    // QDialog closes itself on Escape by default, which would lose the input here. The key is sent
    // to a single-line and to a multi-line box because the two are different widgets with key
    // handling of their own.
    void escapeKeepsTheFormAndItsInput() {
        auto f = openEdit();
        const int index = State().CurrentIndex;
        retype(line(f.get(), ids::BuildingName), QStringLiteral("変更"));
        QTest::keyClick(line(f.get(), ids::BuildingName), Qt::Key_Escape);
        QTest::keyClick(text(f.get(), ids::Address), Qt::Key_Escape);
        QVERIFY(f->isVisible());
        QCOMPARE(State().CurrentIndex, index);
        QCOMPARE(line(f.get(), ids::BuildingName)->text(), QStringLiteral("変更"));
    }

    // The default has both kinds one step above なし, so a single Up key reaches index 0. A disabled
    // fee box is still read on saving: the record gets kind 0 together with the unchanged amounts
    // of 2000 and 8000.
    void noneDisablesTheFeeBoxButKeepsItsValue() {
        auto f = openAdd();
        auto* fee = line(f.get(), ids::FeeAmount);
        auto* kind = combo(f.get(), ids::FeeKind);
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Up); // 共益費 → なし
        QCOMPARE(kind->currentIndex(), 0);
        QVERIFY(!fee->isEnabled());
        QCOMPARE(fee->text(), QStringLiteral("2000"));
        QTest::keyClick(kind, Qt::Key_Down);
        QVERIFY(fee->isEnabled());
        // Back to なし, so that the save below runs with the fee box disabled.
        QTest::keyClick(kind, Qt::Key_Up);
        auto* parking = combo(f.get(), ids::ParkingKind);
        parking->setFocus();
        QTest::keyClick(parking, Qt::Key_Up);
        QVERIFY(!line(f.get(), ids::ParkingFee)->isEnabled());
        retype(line(f.get(), ids::Code), QStringLiteral("N1"));
        click(f.get(), ids::Save);
        const BukkenRecord& r = State().PropertyList[3];
        QCOMPARE(r.FeeKind, std::int16_t(0));
        QCOMPARE(r.FeeAmount, 2000);
        QCOMPARE(r.ParkingKind, std::int16_t(0));
        QCOMPARE(r.ParkingFee, 8000);
    }

    // The steps run in the order normalise, ask, compose. A No therefore leaves no card but does
    // leave the tidied rent in its box. A missing code is no obstacle to printing, and the
    // property list does not grow.
    void printAsksFirst() {
        auto f = openAdd();
        retype(line(f.get(), ids::Rent), QStringLiteral(" 7 "));
        m_messages->answer(ui::Answer::No);
        click(f.get(), ids::Print);
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("印刷を開始します")});
        QCOMPARE(m_messages->seen[0].defaultButton, ui::Answer::Yes);
        QVERIFY(m_composer.calls.empty());
        QCOMPARE(line(f.get(), ids::Rent)->text(), QStringLiteral("7")); // normalised anyway

        m_messages->answer(ui::Answer::Yes);
        click(f.get(), ids::Print);
        QCOMPARE(m_composer.calls.size(), std::size_t(1));
        QCOMPARE(m_composer.calls[0].mode, card::CardMode::Print);
        QCOMPARE(m_composer.calls[0].record.Rent, 7);
        QCOMPARE(m_composer.calls[0].record.Code, std::string("      ")); // empty code is fine
        QVERIFY(f->isVisible());
        QCOMPARE(State().RecordCount, std::int16_t(3));
    }

    // The previewed record is built from the boxes alone: its name is trimmed, and Reserved is 0
    // although the slot holds 7. Just a save in edit mode takes that value from the slot.
    void previewShowsWithoutSaving() {
        auto f = openEdit();
        const auto listBefore = State().PropertyList;
        retype(line(f.get(), ids::BuildingName), QStringLiteral("  見本  "));
        const BukkenRecord r = previewed(f.get());
        QCOMPARE(m_composer.calls.back().mode, card::CardMode::Preview);
        QCOMPARE(r.BuildingName, sj("見本"));
        QCOMPARE(r.Reserved, std::int16_t(0)); // a fresh record, not the slot
        QVERIFY(State().PropertyList == listBefore);
        QVERIFY(f->isVisible());
        QVERIFY(m_messages->seen.empty());
    }

    void sampleTextsSurviveUnchanged() {
        // CR CR LF in the facilities and remarks: untouched, and after an edit
        // elsewhere in the box.
        auto f = openAdd();
        // This is a reference into State(). Previewing does not alter the default, so it can serve
        // as the expected value throughout.
        const BukkenRecord& d = State().settings.DefaultRecord;
        BukkenRecord r = previewed(f.get());
        QCOMPARE(r.Facilities, d.Facilities);
        QCOMPARE(r.Remarks, d.Remarks);
        auto* fac = text(f.get(), ids::Facilities);
        fac->setFocus();
        fac->moveCursor(QTextCursor::Start);
        // Inserting a letter makes the box produce its bytes from edited text and not simply
        // return what it was given. The record may differ from the default by that X and nothing
        // else.
        QTest::keyClicks(fac, "X");
        r = previewed(f.get());
        QCOMPARE(r.Facilities, "X" + d.Facilities);
        // The odd sequence must sit right behind the first two lines, so its offset equals the
        // byte length of everything before it.
        QCOMPARE(r.Facilities.find("\r\r\n"), sj("X鉄筋コンクリート\r\n４階建").size());
        // A lone CR counts as a line break for the Enter limit, as it is a CR.
        QCOMPARE(fac->toPlainText().count(u'\n'), 3);
        fac->moveCursor(QTextCursor::End);
        // Three breaks are present, from CR LF, the lone CR and the CR LF after it. The box allows
        // five, so both of these Enters are still accepted.
        QTest::keyClick(fac, Qt::Key_Return);
        QTest::keyClick(fac, Qt::Key_Return);
        QCOMPARE(crCount(fac->bytes()), 5);
    }

    // These bytes have no character to stand for them, so encoding the displayed text again could
    // not restore them. An untouched box therefore has to hand back the very bytes it was given.
    void bytesThatAreNotCp932SurviveAnUntouchedBox() {
        BukkenRecord odd = otherRecord();
        odd.BuildingName = "\x85\x40" + sj("荘"); // 0x85 row: no character
        odd.Address = sj("港区") + "\xA0\xFD\r\n1";
        odd.RoomNo = "\x81"; // a lead byte alone
        // This confirms the premise: if the decoder accepted one of the texts, the comparison at
        // the end would prove nothing about it.
        for (const std::string* t : {&odd.BuildingName, &odd.Address, &odd.RoomNo}) {
            bool valid = true;
            model::cp932::toUtf8(*t, &valid);
            QVERIFY(!valid);
        }
        auto f = openEdit(odd);
        click(f.get(), ids::Save);
        QVERIFY(State().PropertyList[1] == odd);
    }

    // Limits count CP932 bytes and cut between characters. An insertion that is too long is
    // shortened to what fits and not refused as a whole, and a full box ignores further input.
    void byteLimitsCountFullWidthAsTwo() {
        auto f = openAdd();
        auto* name = line(f.get(), ids::BuildingName);
        retype(name, QString());
        commitIme(name, QString(20, QChar(u'あ'))); // 40 bytes into 30
        QCOMPARE(name->text(), QString(15, QChar(u'あ')));
        commitIme(name, QStringLiteral("い"));
        QCOMPARE(name->text(), QString(15, QChar(u'あ')));
        auto* station = line(f.get(), ids::Station); // 8 bytes
        retype(station, QStringLiteral("a"));
        paste(station, QStringLiteral("鶴ヶ峰駅"));
        QCOMPARE(station->text(), QStringLiteral("a鶴ヶ峰")); // 7; 駅 would need 9
        // The b fills the eighth byte, so the c finds no room.
        typeText(station, QStringLiteral("bc"));
        QCOMPARE(station->text(), QStringLiteral("a鶴ヶ峰b"));
        // Typing over a selection counts without the selection.
        station->setSelection(1, 3);
        // The selected three characters free six of the eight bytes, and the three new ones need
        // exactly those six.
        commitIme(station, QStringLiteral("二俣川"));
        QCOMPARE(station->text(), QStringLiteral("a二俣川b"));
        auto* code = line(f.get(), ids::Code);
        QTest::keyClicks(code, "abcdefgh");
        QCOMPARE(code->text(), QStringLiteral("ABCDEF"));
        auto* address = text(f.get(), ids::Address); // 42 bytes, a break counts 2
        retype(address, QString());
        // Ten characters take 20 bytes and the break 2, which leaves 20 of the 42, so ten of the
        // twenty 村 are kept.
        paste(address,
              QString(10, QChar(u'町')) + QStringLiteral("\r\n") + QString(20, QChar(u'村')));
        QCOMPARE(address->toPlainText(),
                 QString(10, QChar(u'町')) + u'\n' + QString(10, QChar(u'村')));
        QCOMPARE(address->bytes().size(), std::size_t(42));
        // A typed key and an input-method commit reach the box by different events, so the full
        // box is tried with both.
        typeText(address, QStringLiteral("x"));
        commitIme(address, QStringLiteral("y"));
        QCOMPARE(address->bytes().size(), std::size_t(42));
    }

    // A number box takes its limit in digits, and beside them the commas that
    // group that many digits; other text counts as before.
    void numberBoxesTakeGroupingCommasBesideTheirDigits() {
        auto f = openAdd();
        auto* fee = line(f.get(), ids::FeeAmount); // 5 digits, 1 comma
        // The comma does not use up one of the five digits, so just the 6 is dropped.
        retype(fee, QStringLiteral("12,3456"));
        QCOMPARE(fee->text(), QStringLiteral("12,345"));
        // Other characters count with their bytes: 1 and 2, the two bytes of 円 and one 0 make
        // five. The comma comes on top, and the remaining zeros are refused.
        retype(fee, QStringLiteral("12円,000"));
        QCOMPARE(fee->text(), QStringLiteral("12円,0"));
        auto* rent = line(f.get(), ids::Rent); // 7 digits, 2 commas
        retype(rent, QString());
        // Seven digits need two commas. The third comma is therefore refused, and so is the 8,
        // which would be an eighth digit.
        paste(rent, QStringLiteral("1,234,567,8"));
        QCOMPARE(rent->text(), QStringLiteral("1,234,567"));
        // The room kept for commas is not available to digits.
        retype(rent, QStringLiteral("12345678"));
        QCOMPARE(rent->text(), QStringLiteral("1234567"));
        // A longer value the form was given takes no comma either.
        fee->setBytes("123456");
        fee->setCursorPosition(1);
        typeText(fee, QStringLiteral(","));
        QCOMPARE(fee->text(), QStringLiteral("123456"));
        auto* deposit = line(f.get(), ids::DepositMonths); // 1 digit, no comma
        retype(deposit, QStringLiteral("1,0"));
        QCOMPARE(deposit->text(), QStringLiteral("1"));
    }

    // Replacement happens on input, so the user sees what will be stored. The circled ① exists in
    // CP932 and stays. The emoji is two UTF-16 units but becomes a single mark, so a surrogate
    // pair has to be treated as one character.
    void unmappableCharactersBecomeQuestionMarks() {
        auto f = openAdd();
        auto* name = line(f.get(), ids::BuildingName);
        retype(name, QString());
        commitIme(name, QStringLiteral("한①") + QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(name->text(), QStringLiteral("？①？"));
        auto* remarks = text(f.get(), ids::Remarks);
        retype(remarks, QString());
        paste(remarks, QStringLiteral("ü"));
        QCOMPARE(remarks->toPlainText(), QStringLiteral("？"));
        const BukkenRecord r = previewed(f.get());
        QCOMPARE(r.BuildingName, sj("？①？"));
        QCOMPARE(r.Remarks, sj("？"));
    }

    // Typing and pasting are both covered, one in each kind of box. Opening and closing quotes
    // turn into the same full-width mark.
    void doubleQuoteBecomesFullWidth() {
        auto f = openAdd();
        auto* name = line(f.get(), ids::BuildingName);
        retype(name, QStringLiteral("a\"b"));
        QCOMPARE(name->text(), QStringLiteral("a”b"));
        auto* fac = text(f.get(), ids::Facilities);
        retype(fac, QString());
        paste(fac, QStringLiteral("\"x\""));
        QCOMPARE(fac->toPlainText(), QStringLiteral("”x”"));
        // The code box takes single-byte characters only: " is refused.
        auto* code = line(f.get(), ids::Code);
        // The full-width replacement would take two bytes, which this box does not accept, so the
        // quote disappears and the letters on both sides remain.
        typeText(code, QStringLiteral("a\"b"));
        QCOMPARE(code->text(), QStringLiteral("AB"));
        const BukkenRecord r = previewed(f.get());
        QCOMPARE(r.BuildingName, sj("a”b"));
        QVERIFY(r.Facilities.find('"') == std::string::npos);
    }

    void codeBoxTakesSingleByteCharactersOnly() {
        auto f = openAdd();
        auto* code = line(f.get(), ids::Code);
        // Half-width katakana are single-byte too; full-width, controls and "
        // are not taken.
        paste(code, QStringLiteral("Ａ1あ\tｶ-\"~"));
        QCOMPARE(code->text(), QStringLiteral("1ｶ-~"));
        // The input method is switched off for this box, as checked below, but a commit event sent
        // directly must be filtered all the same.
        commitIme(code, QStringLiteral("漢"));
        QCOMPARE(code->text(), QStringLiteral("1ｶ-~"));
        typeText(code, QStringLiteral("ﾟｰ"));
        QCOMPARE(code->text(), QStringLiteral("1ｶ-~ﾟｰ"));
        typeText(code, QStringLiteral("X")); // six bytes are full
        QCOMPARE(code->text(), QStringLiteral("1ｶ-~ﾟｰ"));
        click(f.get(), ids::Save);
        QCOMPARE(State().PropertyList[3].Code, sj("1ｶ-~ﾟｰ"));
        QVERIFY(!code->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(line(f.get(), ids::BuildingName)->testAttribute(Qt::WA_InputMethodEnabled));
    }

    // Selecting everything on focus lets the first key replace the old value, as the 7 does with
    // 50000. This is tried for Tab, for a mouse click and for focus set by code.
    void singleLineBoxesSelectAllOnFocus() {
        auto f = openAdd();
        auto* rent = line(f.get(), ids::Rent);
        line(f.get(), ids::Layout)->setFocus();
        QTest::keyClick(line(f.get(), ids::Layout), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rent);
        QCOMPARE(rent->selectedText(), QStringLiteral("50000"));
        QTest::keyClicks(rent, "7");
        QCOMPARE(rent->text(), QStringLiteral("7"));
        // A click that gives the focus selects too, once the press is handled.
        auto* name = line(f.get(), ids::BuildingName);
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, 5));
        // Work queued by the focus change has to run before the selection is read, because a mouse
        // press normally clears the selection and places the cursor.
        QCoreApplication::processEvents();
        QCOMPARE(name->selectedText(), QStringLiteral("サンプルマンション"));
        // Programmatic focus as well; the multi-line boxes do not select.
        auto* walk = line(f.get(), ids::WalkMinutes);
        walk->setFocus(Qt::OtherFocusReason);
        QCOMPARE(walk->selectedText(), QStringLiteral("5"));
        auto* fac = text(f.get(), ids::Facilities);
        fac->setFocus(Qt::TabFocusReason);
        // In a multi-line box a selection of everything would let one key wipe out several lines,
        // so the cursor is just placed there.
        QVERIFY(!fac->textCursor().hasSelection());
    }

    // A box filled to its line limit shows every line without scrolling.
    void fullMultiLineBoxesShowEveryLine_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("lines");
        QTest::newRow("address") << ids::Address << 2;
        QTest::newRow("remarks") << ids::Remarks << 4;
        QTest::newRow("facilities") << ids::Facilities << 6;
    }
    void fullMultiLineBoxesShowEveryLine() {
        QFETCH(QString, box);
        QFETCH(int, lines);
        BukkenRecord r = otherRecord();
        std::string full;
        // Every line is ten full-width characters, or 20 bytes. For the address that gives 20 + 2
        // + 20 = 42 bytes, exactly its limit.
        for (int i = 0; i < lines; ++i)
            full += (i ? "\r\n" : "") + sj("全角十文字の行です。");
        if (box == ids::Address)
            r.Address = full;
        else if (box == ids::Remarks)
            r.Remarks = full;
        else
            r.Facilities = full;
        auto f = openEdit(r);
        auto* edit = text(f.get(), box.toLatin1().constData());
        edit->setFocus(Qt::TabFocusReason);
        // A box that is too small would scroll down to follow the cursor to the end. A scroll
        // range of 0 therefore means that all lines fit at once.
        edit->moveCursor(QTextCursor::End);
        QApplication::processEvents();
        QCOMPARE(edit->blockCount(), lines);
        QCOMPARE(edit->verticalScrollBar()->maximum(), 0);
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
        // The lines are not broken on screen either: ten full-width characters fit.
        const QFontMetrics fm(edit->font());
        QVERIFY(fm.horizontalAdvance(QStringLiteral("全角十文字の行です。")) <=
                edit->viewport()->width() - 2 * edit->document()->documentMargin());
    }

    void tabOrderFollowsTheFields() {
        auto f = openAdd();
        // The expected order is the path of the Tab key through the form: bus stop and bus minutes
        // come before the walking minutes, and the buttons follow the last text box.
        const QStringList expected = {ids::Code,          ids::Kind,
                                      ids::BuildingName,  ids::RoomNo,
                                      ids::Layout,        ids::Rent,
                                      ids::DepositMonths, ids::KeyMoneyMonths,
                                      ids::FeeKind,       ids::FeeAmount,
                                      ids::ParkingKind,   ids::ParkingFee,
                                      ids::RailLine,      ids::Station,
                                      ids::BusStop,       ids::BusMinutes,
                                      ids::WalkMinutes,   ids::Address,
                                      ids::Facilities,    ids::Remarks,
                                      ids::RecallDefault, ids::RegisterDefault,
                                      ids::Preview,       ids::Print,
                                      ids::Cancel,        ids::Save};
        QStringList seen;
        QWidget* w = line(f.get(), ids::Code);
        // The focus chain is circular and also contains helper widgets without a name or without
        // focus, which are skipped. The loop stops after as many names as are expected, so an
        // additional named widget in between would push a later one out of place and fail the
        // comparison.
        for (int i = 0; i < expected.size(); ++i) {
            seen << w->objectName();
            do
                w = w->nextInFocusChain();
            while (w->objectName().isEmpty() || w->focusPolicy() == Qt::NoFocus);
        }
        QCOMPARE(seen, expected);
    }

    // Both Return and the keypad's Enter occur among the rows, since Qt reports them as different
    // keys. An empty question means that no message box may appear.
    void enterOnAFocusedButtonPressesIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("question"); // the box it brings up, if any
        QTest::addColumn<bool>("previews");
        QTest::addColumn<bool>("closes");
        QTest::newRow("ﾃﾞﾌｫﾙﾄ呼出") << ids::RecallDefault << int(Qt::Key_Return)
                                    << "デフォルトを呼び出します" << false << false;
        QTest::newRow("ｲﾒｰｼﾞ表示") << ids::Preview << int(Qt::Key_Enter) << "" << true << false;
        QTest::newRow("印刷") << ids::Print << int(Qt::Key_Return) << "印刷を開始します" << false
                              << false;
        QTest::newRow("ｷｬﾝｾﾙ") << ids::Cancel << int(Qt::Key_Return) << "" << false << true;
        // The message about the missing code proves that the save was attempted, while the form
        // stays open.
        QTest::newRow("登録 without a code")
            << ids::Save << int(Qt::Key_Enter) << "物件コードが未入力です" << false << false;
    }
    void enterOnAFocusedButtonPressesIt() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, question);
        QFETCH(bool, previews);
        QFETCH(bool, closes);
        auto f = openAdd();
        auto* b = f->findChild<QPushButton*>(button);
        QVERIFY(b);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key(key));
        // The fixture answers No by default, so the rows that ask a question have no effect beyond
        // the question itself.
        QCOMPARE(m_messages->texts(), question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(m_composer.calls.size(), std::size_t(previews ? 1 : 0));
        if (previews)
            QCOMPARE(m_composer.calls[0].mode, card::CardMode::Preview);
        QCOMPARE(f->isVisible(), !closes);
        QCOMPARE(State().CurrentIndex, closes ? -1 : 3);
    }

    // In a QDialog, Enter in a line edit normally presses the default button. The code is filled
    // in on purpose: if the save button were triggered, it would succeed and close the form, which
    // the checks below would notice.
    void enterInASingleLineBoxPressesNoButton() {
        auto f = openAdd();
        retype(line(f.get(), ids::Code), QStringLiteral("E1"));
        QTest::keyClick(line(f.get(), ids::Code), Qt::Key_Return);
        QTest::keyClick(line(f.get(), ids::Rent), Qt::Key_Enter);
        QVERIFY(f->isVisible());
        QVERIFY(m_messages->seen.empty());
        QVERIFY(m_composer.calls.empty());
        QCOMPARE(State().CurrentIndex, 3);
    }
};

} // namespace mimosa::test

// The macro supplies main() with a QApplication and runs the test class. The generated moc code is
// included here because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(mimosa::test::ItemInputTest)
#include "ItemInputTest.moc"
