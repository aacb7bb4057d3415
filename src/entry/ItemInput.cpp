/*
 * Builds the property entry dialog and carries a record through it in both directions. ShowRecord
 * turns a record into box contents; readBoxes collects them again, CheckEntry normalises them and
 * RecordFromBoxes writes them to a record. Each command that uses the entered values runs
 * ValidateEntry first and ReadRecord after it, so what is stored or printed comes from the
 * normalised boxes. The shared application state supplies the slot to edit, through CurrentIndex,
 * and the default record. Controls are reachable both by name and through m_fields, which is
 * indexed by EntryField and lets the loops treat the text boxes alike.
 */
#include "entry/ItemInput.h"

#include "entry/EntryLineEdit.h"
#include "entry/EntryRules.h"
#include "entry/EntryTextEdit.h"
#include "entry/ItemInputIds.h"
#include "entry/SelectAllOnFocus.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/TextRules.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/SaveNow.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace mimosa::entry {

using model::BukkenRecord;
using ui::Tw;
using ui::TwRect;

namespace {

// One composer for the whole process, built on first use, so it can be set before any form exists.
CardComposer& composerSlot() {
    static CardComposer composer;
    return composer;
}

// The slot is looked at on each call, and an empty function falls back to card::ComposeCard.
void compose(card::CardMode mode, const BukkenRecord& record) {
    if (const CardComposer& c = composerSlot())
        c(mode, record);
    else
        card::ComposeCard(mode, record);
}

const QColor FormGrey(192, 192, 192);
const QColor CaptionBlue(0, 0, 192);
const QColor UnitBlue(0, 0, 128);
const QColor ButtonBlue(0, 0, 192);
const QColor ButtonRed(192, 0, 0);

// In twips, like the other coordinates in this layout; Tw and TwRect convert them to pixels.
constexpr int LineHeight = 405; // single-line boxes
constexpr int ComboHeight = 390;

// ＭＳ ゴシック where installed, else its metric twin. Sizes follow the
// twips geometry (20 twips to the point), so text and boxes keep their
// proportions whatever the screen reports.
QFont formFont(double points) {
    QFont font(ui::DrawnFamily(QStringLiteral("ＭＳ ゴシック")));
    // 13.5 points become 270 twips and 10.5 become 210, then go through the same conversion as the
    // boxes. A pixel size keeps Qt from applying the screen's DPI a second time.
    font.setPixelSize(Tw(qRound(points * 20)));
    return font;
}

// The multi-line boxes were sized for lines as tall as the face's size (the
// designed face has no leading). A face with taller lines would hide the last
// line of a full box, so it is set a little smaller until its lines fit.
QFont multiLineFont(const QFont& designed) {
    QFont font = designed;
    const int lineHeight = designed.pixelSize();
    // The designed pixel size is the target line height and stays fixed while the font shrinks.
    // The lower bound of 1 ends the loop even for a face whose lines never fit, since Qt does not
    // accept a pixel size of 0.
    while (font.pixelSize() > 1 && QFontMetrics(font).lineSpacing() > lineHeight)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void setTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    // Setting a role without a group sets it for all groups, so the paler disabled colour has to
    // come second or it would be overwritten.
    p.setColor(role, colour);
    p.setColor(QPalette::Disabled, role, colour.lighter(150));
    w->setPalette(p);
}

// The rectangle is in twips. Right alignment sets the caption against the box that follows it, and
// small selects 10.5 points for a caption too wide at 13.5.
QLabel* caption(QWidget* parent, const QString& text, QRect twips, bool small = false) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(TwRect(twips.x(), twips.y(), twips.width(), twips.height()));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(formFont(small ? 10.5 : 13.5));
    setTextColour(label, QPalette::WindowText, CaptionBlue);
    return label;
}

QLabel* unit(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(TwRect(left, top, width, LineHeight));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(formFont(10.5));
    setTextColour(label, QPalette::WindowText, UnitBlue);
    return label;
}

// Draws a horizontal or vertical rule one pixel thick, whatever the scale; y1 == y2 selects the
// horizontal case. The length is the difference of the two converted ends, not a converted length,
// so rules that share a coordinate meet on the same pixel despite rounding. The colour comes from
// the filled background, as the frame itself has no shape.
void line(QWidget* parent, int x1, int y1, int x2, int y2) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, Qt::black);
    f->setPalette(p);
    if (y1 == y2)
        f->setGeometry(Tw(x1), Tw(y1), Tw(x2) - Tw(x1), 1);
    else
        f->setGeometry(Tw(x1), Tw(y1), 1, Tw(y2) - Tw(y1));
}

} // namespace

void SetCardComposer(CardComposer composer) {
    composerSlot() = std::move(composer);
}

// The order matters: the controls must exist before the lists are filled, and the lists must be
// filled before ShowRecord, because selecting an index in an empty combo box selects nothing.
// Filling the fee and parking lists also selects their first item, and that signal disables the
// amount boxes through the slots connected in buildControls.
ItemInput::ItemInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(ids::Window));
    buildControls();
    ui::InstallHelpKey(this);

    // Load.
    ui::CenterWindow(this);
    auto fill = [](QComboBox* box, const std::array<const char*, 3>& items) {
        for (const char* item : items)
            box->addItem(QString::fromUtf8(item));
    };
    fill(m_kind, model::KindItems);
    fill(m_feeKind, model::FeeKindItems);
    fill(m_parkingKind, model::ParkingKindItems);

    auto& state = model::State();
    const QString title = QStringLiteral("項目入力＆印刷");
    // Decided once, when the form opens. save and codeMayBeShared rely on this flag and do not
    // compare the counts again, so CurrentIndex must keep its value while the form is open.
    m_addMode = state.CurrentIndex == state.RecordCount;
    if (m_addMode) {
        setWindowTitle(title + QStringLiteral("（追加）"));
        ShowRecord(state.settings.DefaultRecord);
        // The default record may carry a code of its own; a new property must not inherit it.
        m_code->setBytes("");
    } else {
        setWindowTitle(title + QStringLiteral("（修正）"));
        // The code can be set only when a property is added, which is why codeMayBeShared has
        // nothing to check for an edit.
        m_code->setEnabled(false);
        // The index is checked against both the record count and the size of the list, as the two
        // can differ. When it is outside either, the boxes stay empty.
        if (state.CurrentIndex >= 0 && state.CurrentIndex < state.RecordCount &&
            state.CurrentIndex < static_cast<int>(state.PropertyList.size()))
            ShowRecord(state.PropertyList[static_cast<std::size_t>(state.CurrentIndex)]);
    }
}

// Creates every control as a child of the dialog, which then owns it. The three lambdas for fields
// also register the control in m_fields; a field left out there would be a null pointer to textOf,
// setTextOf and readBoxes. Signals are connected last, when every control the slots touch exists.
void ItemInput::buildControls() {
    setFixedSize(Tw(9735), Tw(5055));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormGrey);
    setPalette(pal);
    setFont(formFont(13.5));

    auto lineBox = [this](EntryField field, const char* name, int left, int top, int width,
                          const char* inputMethod) {
        const FieldRule& rule = RuleOf(field);
        auto* box = new EntryLineEdit(rule.byteLimit, rule.box, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setUpperCaseKeys(rule.upperCaseKeys);
        if (rule.box == BoxKind::Number)
            box->setFreeCommas(GroupingCommas(rule.byteLimit));
        m_fields[static_cast<std::size_t>(field)] = box;
        box->setGeometry(TwRect(left, top, width, LineHeight));
        const std::string im = inputMethod;
        // "disabled" shuts the input method off for the box, "off" only asks for Latin input
        // first, and any other word, such as the "on" used below, leaves Qt's defaults.
        if (im == "disabled") {
            box->setAttribute(Qt::WA_InputMethodEnabled, false);
            box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
        } else if (im == "off") {
            box->setInputMethodHints(Qt::ImhPreferLatin);
        }
        InstallSelectAllOnFocus(box);
        return box;
    };
    auto combo = [this](EntryField field, const char* name, int left, int top, int width) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        m_fields[static_cast<std::size_t>(field)] = c;
        c->setGeometry(TwRect(left, top, width, ComboHeight));
        return c;
    };
    auto textBox = [this](EntryField field, const char* name, int top, int height) {
        const FieldRule& rule = RuleOf(field);
        auto* box = new EntryTextEdit(rule.byteLimit, rule.breakLimit, this);
        box->setObjectName(QString::fromLatin1(name));
        m_fields[static_cast<std::size_t>(field)] = box;
        box->setGeometry(TwRect(6840, top, 2775, height));
        // The font is fitted to the line height, and the document margin is cut to 1 pixel from
        // Qt's default of 4, so that more of the box's fixed height is left for text.
        box->setFont(multiLineFont(formFont(13.5)));
        box->document()->setDocumentMargin(1);
        return box;
    };
    using F = EntryField;

    // Group lines.
    line(this, 0, 1080, 5520, 1080);
    line(this, 0, 1680, 5520, 1680);
    line(this, 0, 3240, 5520, 3240);
    line(this, 5520, 0, 5520, 4320);
    line(this, 0, 4320, 9735, 4320);

    // Fields in tab order, each with its caption and unit.
    caption(this, QStringLiteral("コード"), {60, 120, 960, LineHeight});
    m_code = lineBox(F::Code, ids::Code, 1080, 120, 975, "disabled");

    caption(this, QStringLiteral("種類"), {2115, 120, 1065, ComboHeight});
    m_kind = combo(F::Kind, ids::Kind, 3240, 120, 2175);

    caption(this, QStringLiteral("物件名"), {60, 600, 960, LineHeight});
    m_buildingName = lineBox(F::BuildingName, ids::BuildingName, 1080, 600, 4335, "on");

    m_roomNo = lineBox(F::RoomNo, ids::RoomNo, 1080, 1200, 1815, "off");
    unit(this, QStringLiteral("号室"), 2925, 1200, 450);

    caption(this, QStringLiteral("間取"), {3375, 1200, 1005, LineHeight});
    m_layout = lineBox(F::Layout, ids::Layout, 4440, 1200, 975, "disabled");

    caption(this, QStringLiteral("家賃"), {60, 1800, 960, LineHeight});
    m_rent = lineBox(F::Rent, ids::Rent, 1080, 1800, 1095, "disabled");
    unit(this, QStringLiteral("円"), 2205, 1800, 240);

    caption(this, QStringLiteral("敷"), {2445, 1800, 735, LineHeight});
    m_deposit = lineBox(F::DepositMonths, ids::DepositMonths, 3240, 1800, 375, "disabled");
    unit(this, QStringLiteral("ヶ月"), 3645, 1800, 450);

    caption(this, QStringLiteral("礼"), {4095, 1800, 525, LineHeight});
    m_keyMoney = lineBox(F::KeyMoneyMonths, ids::KeyMoneyMonths, 4680, 1800, 375, "disabled");
    unit(this, QStringLiteral("ヶ月"), 5085, 1800, 435);

    caption(this, QStringLiteral("他費用"), {60, 2280, 960, ComboHeight});
    m_feeKind = combo(F::FeeKind, ids::FeeKind, 1080, 2280, 2175);
    m_feeAmount = lineBox(F::FeeAmount, ids::FeeAmount, 4200, 2280, 855, "disabled");
    unit(this, QStringLiteral("円"), 5085, 2280, 300);

    caption(this, QStringLiteral("駐車場"), {60, 2760, 960, ComboHeight});
    m_parkingKind = combo(F::ParkingKind, ids::ParkingKind, 1080, 2760, 2175);
    m_parkingFee = lineBox(F::ParkingFee, ids::ParkingFee, 4200, 2760, 855, "disabled");
    unit(this, QStringLiteral("円"), 5085, 2760, 300);

    caption(this, QStringLiteral("最寄駅"), {60, 3360, 960, LineHeight});
    m_railLine = lineBox(F::RailLine, ids::RailLine, 1080, 3360, 975, "on");
    unit(this, QStringLiteral("線"), 2085, 3360, 300);
    m_station = lineBox(F::Station, ids::Station, 3240, 3360, 1335, "on");
    unit(this, QStringLiteral("駅"), 4605, 3360, 300);

    caption(this, QStringLiteral("バス停"), {60, 3840, 960, LineHeight}, true);
    m_busStop = lineBox(F::BusStop, ids::BusStop, 1080, 3840, 1815, "on");
    caption(this, QStringLiteral("バス"), {2925, 3840, 570, LineHeight});
    m_busMinutes = lineBox(F::BusMinutes, ids::BusMinutes, 3555, 3840, 495, "disabled");
    unit(this, QStringLiteral("分"), 4080, 3840, 240);
    caption(this, QStringLiteral("歩"), {4320, 3840, 300, LineHeight});
    m_walkMinutes = lineBox(F::WalkMinutes, ids::WalkMinutes, 4680, 3840, 495, "disabled");
    unit(this, QStringLiteral("分"), 5205, 3840, 300);

    caption(this, QStringLiteral("所在地"), {5580, 240, 1200, LineHeight});
    m_address = textBox(F::Address, ids::Address, 240, 735);
    caption(this, QStringLiteral("付帯設備"), {5580, 1080, 1200, LineHeight});
    m_facilities = textBox(F::Facilities, ids::Facilities, 1080, 1815);
    caption(this, QStringLiteral("備考"), {5580, 3000, 1200, LineHeight});
    m_remarks = textBox(F::Remarks, ids::Remarks, 3000, 1215);

    auto button = [this](const char* name, const QString& text, int left, int width,
                         const QColor& colour) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(TwRect(left, 4440, width, 495));
        // Enter in a box must not press a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        setTextColour(b, QPalette::ButtonText, colour);
        return b;
    };
    auto* recall = button(ids::RecallDefault, QStringLiteral("ﾃﾞﾌｫﾙﾄ呼出"), 120, 1575, Qt::black);
    auto* keep = button(ids::RegisterDefault, QStringLiteral("ﾃﾞﾌｫﾙﾄ登録"), 1800, 1575, Qt::black);
    auto* show = button(ids::Preview, QStringLiteral("ｲﾒｰｼﾞ表示"), 3720, 1575, ButtonBlue);
    auto* print = button(ids::Print, QStringLiteral("印刷"), 5400, 1215, ButtonBlue);
    auto* cancel = button(ids::Cancel, QStringLiteral("ｷｬﾝｾﾙ"), 6960, 1215, Qt::black);
    auto* save = button(ids::Save, QStringLiteral("登録"), 8400, 1215, ButtonRed);

    // The full tab chain, from the code box through the fields to the buttons. A new control has
    // to be added here at its place; its position on the form does not decide it.
    const QList<QWidget*> order = {
        m_code,       m_kind,     m_buildingName, m_roomNo,     m_layout,      m_rent,
        m_deposit,    m_keyMoney, m_feeKind,      m_feeAmount,  m_parkingKind, m_parkingFee,
        m_railLine,   m_station,  m_busStop,      m_busMinutes, m_walkMinutes, m_address,
        m_facilities, m_remarks,  recall,         keep,         show,          print,
        cancel,       save};
    // Each call links one neighbour to the next, so the pairs must be set from front to back: the
    // first with the second, then the second with the third. The bound i + 1 keeps the last pair
    // inside the list.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(m_feeKind, &QComboBox::currentIndexChanged, this, &ItemInput::updateFeeEnabled);
    connect(m_parkingKind, &QComboBox::currentIndexChanged, this, &ItemInput::updateParkingEnabled);
    connect(recall, &QPushButton::clicked, this, &ItemInput::recallDefault);
    connect(keep, &QPushButton::clicked, this, &ItemInput::registerDefault);
    connect(show, &QPushButton::clicked, this, &ItemInput::preview);
    connect(print, &QPushButton::clicked, this, &ItemInput::print);
    connect(cancel, &QPushButton::clicked, this, &ItemInput::reject);
    connect(save, &QPushButton::clicked, this, &ItemInput::save);
}

// Item 0, and -1 for no selection, switch the amount off. The text stays in the box, and readBoxes
// still reads it while it is disabled.
void ItemInput::updateFeeEnabled() {
    m_feeAmount->setEnabled(m_feeKind->currentIndex() > 0);
}

// The same rule as for the fee: with parking item 0 or no selection, the amount cannot be edited
// but keeps its text.
void ItemInput::updateParkingEnabled() {
    m_parkingFee->setEnabled(m_parkingKind->currentIndex() > 0);
}

// For text fields only. Whatever is not an EntryLineEdit is cast to EntryTextEdit unchecked, so a
// combo box here would be undefined behaviour; callers filter on RuleOf(field).list first.
std::string ItemInput::textOf(EntryField field) const {
    QWidget* w = m_fields[static_cast<std::size_t>(field)];
    if (auto* line = qobject_cast<EntryLineEdit*>(w))
        return line->bytes();
    return static_cast<EntryTextEdit*>(w)->bytes();
}

// Has the same precondition as textOf: the field must not be a list.
void ItemInput::setTextOf(EntryField field, const std::string& bytes) {
    QWidget* w = m_fields[static_cast<std::size_t>(field)];
    if (auto* line = qobject_cast<EntryLineEdit*>(w))
        line->setBytes(bytes);
    else
        static_cast<EntryTextEdit*>(w)->setBytes(bytes);
}

EntryBoxes ItemInput::readBoxes() const {
    EntryBoxes b;
    // List fields are skipped here and filled in below. Each pairs the current index with the
    // number ShowRecord was given, because a combo box cannot show a number it has no item for: 7
    // in a list of three leaves it at -1, and the pair becomes {-1, 7}.
    for (int i = 0; i < EntryFieldCount; ++i)
        if (!RuleOf(static_cast<EntryField>(i)).list)
            b.texts[static_cast<std::size_t>(i)] = textOf(static_cast<EntryField>(i));
    b.kind = {m_kind->currentIndex(), m_shownKind};
    b.feeKind = {m_feeKind->currentIndex(), m_shownFeeKind};
    b.parkingKind = {m_parkingKind->currentIndex(), m_shownParkingKind};
    return b;
}

// Replaces the contents of every box, including the code; callers that want another code there set
// it afterwards. The list numbers are kept as given, before the combo boxes can reduce them to a
// valid index or -1.
void ItemInput::ShowRecord(const BukkenRecord& r) {
    using F = EntryField;
    const EntryBoxes b = BoxesFromRecord(r);
    m_shownKind = r.Kind;
    m_shownFeeKind = r.FeeKind;
    m_shownParkingKind = r.ParkingKind;
    m_code->setBytes(b.text(F::Code));
    m_kind->setCurrentIndex(r.Kind);
    m_roomNo->setBytes(b.text(F::RoomNo));
    m_buildingName->setBytes(b.text(F::BuildingName));
    m_layout->setBytes(b.text(F::Layout));
    m_rent->setBytes(b.text(F::Rent));
    m_deposit->setBytes(b.text(F::DepositMonths));
    m_keyMoney->setBytes(b.text(F::KeyMoneyMonths));
    m_feeKind->setCurrentIndex(r.FeeKind);
    // Called directly because currentIndexChanged is not emitted when the new record has the same
    // index as the one shown. The parking list below needs the same.
    updateFeeEnabled();
    m_feeAmount->setBytes(b.text(F::FeeAmount));
    m_parkingKind->setCurrentIndex(r.ParkingKind);
    updateParkingEnabled();
    m_parkingFee->setBytes(b.text(F::ParkingFee));
    m_railLine->setBytes(b.text(F::RailLine));
    m_station->setBytes(b.text(F::Station));
    m_walkMinutes->setBytes(b.text(F::WalkMinutes));
    m_busStop->setBytes(b.text(F::BusStop));
    m_busMinutes->setBytes(b.text(F::BusMinutes));
    m_address->setBytes(b.text(F::Address));
    m_facilities->setBytes(b.text(F::Facilities));
    m_remarks->setBytes(b.text(F::Remarks));
}

// Writes into the caller's record without clearing it, so Reserved keeps the value it had. Callers
// run ValidateEntry first.
void ItemInput::ReadRecord(BukkenRecord& r) const {
    RecordFromBoxes(readBoxes(), r);
}

// Normalised texts go back into the boxes even when the check fails, so the user sees the values
// that were judged. ReadRecord called afterwards reads those same boxes.
bool ItemInput::ValidateEntry(bool requireCode) {
    const EntryResult result = CheckEntry(readBoxes(), {.requireCode = requireCode});
    for (int i = 0; i < EntryFieldCount; ++i) {
        const auto f = static_cast<EntryField>(i);
        // Only boxes whose bytes changed are written. Setting an untouched multi-line box would
        // needlessly move its cursor to the start and replace its remembered original bytes.
        if (!RuleOf(f).list && textOf(f) != result.boxes.text(f))
            setTextOf(f, result.boxes.text(f));
    }
    if (result.ok())
        return true;
    ui::ShowMessage(QString::fromStdString(result.problem->message));
    QWidget* focus = m_fields[static_cast<std::size_t>(result.problem->focus)];
    focus->setFocus(Qt::OtherFocusReason);
    // Selecting the text here does not depend on a focus change, so the next key replaces the
    // faulty value. Multi-line boxes and lists only get the focus.
    if (auto* line = qobject_cast<EntryLineEdit*>(focus))
        line->selectAll();
    return false;
}

// Both the cancel button and the window's close box end here, since QDialog's close event calls
// reject(). The index is reset before the dialog finishes, so code that runs on its result already
// sees -1.
void ItemInput::reject() {
    model::State().CurrentIndex = -1;
    QDialog::reject();
}

void ItemInput::keyPressEvent(QKeyEvent* event) {
    // A stray Escape (say, after an input-method conversion) must not throw
    // away a half-typed property; ｷｬﾝｾﾙ and the close box do that.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    // Enter presses a focused button, and nothing in a box.
    if (!ui::EnterPressesFocusedButton(this, event))
        QDialog::keyPressEvent(event);
}

void ItemInput::recallDefault() {
    if (!ui::AskYesNo(QStringLiteral("デフォルトを呼び出します"), ui::Answer::Yes))
        return;
    // Saved before ShowRecord overwrites the box and put back after it, so recalling the default
    // changes every field but the code. That holds for an edit too, whose code must stay as it is.
    const std::string code = m_code->bytes();
    ShowRecord(model::State().settings.DefaultRecord);
    m_code->setBytes(code);
}

void ItemInput::registerDefault() {
    if (!ui::AskYesNo(QStringLiteral("現在の入力値をデフォルトとして登録します"), ui::Answer::No))
        return;
    // The code may be empty in a default. If one is entered it is stored too, but opening the form
    // for a new property blanks it and recallDefault keeps the code already in the box.
    if (!ValidateEntry(false))
        return;
    // Writes straight into the live settings, so the new default applies at once to recallDefault
    // and to the next new property.
    ReadRecord(model::State().settings.DefaultRecord);
    ui::SaveSettingsNow(); // the default property lives in the settings file
}

void ItemInput::preview() {
    if (!ValidateEntry(false))
        return;
    // A temporary record takes the values, so a preview shows what is in the boxes while the
    // property list stays untouched until save.
    BukkenRecord record;
    ReadRecord(record);
    compose(card::CardMode::Preview, record);
}

void ItemInput::print() {
    // Checked before the question, so the user is not asked to confirm a print that the entries
    // would then stop.
    if (!ValidateEntry(false))
        return;
    if (!ui::AskYesNo(QStringLiteral("印刷を開始します"), ui::Answer::Yes))
        return;
    // Prints from a temporary record, as preview does; printing does not save the property.
    BukkenRecord record;
    ReadRecord(record);
    compose(card::CardMode::Print, record);
}

// Codes need not be unique: a duplicate leads to a question, and Yes lets the save go on. No puts
// the focus on the code box and keeps the form open.
bool ItemInput::codeMayBeShared() {
    // An edit keeps its code; only a new property brings one in.
    const model::AppState& state = model::State();
    const std::string code = model::FitCode(m_code->bytes());
    // -1 stands for no other holder of the code, and an edit gets it without a search. Any other
    // result is used below as an index into PropertyList.
    const int other = m_addMode ? model::SlotWithCode(state, code, state.CurrentIndex) : -1;
    if (other < 0)
        return true;
    const QString nl = QString::fromLatin1(model::NewLine);
    const QString question =
        QStringLiteral("物件コード「") + model::cp932::toQString(model::TrimTrailingSpaces(code)) +
        QStringLiteral("」は次の物件にも使われています") + nl + QStringLiteral("「") +
        model::cp932::toQString(
            model::NameAndRoom(state.PropertyList[static_cast<std::size_t>(other)])) +
        QStringLiteral("」") + nl + QStringLiteral("このまま登録しますか");
    if (ui::AskYesNo(question, ui::Answer::No))
        return true;
    m_code->setFocus(Qt::OtherFocusReason);
    return false;
}

// Checks run from the boxes outwards: the entries, then the code against the other properties,
// then the slot. Nothing is written until all three have passed, so a refused save leaves the list
// as it was.
void ItemInput::save() {
    if (!ValidateEntry(true))
        return;
    if (!codeMayBeShared())
        return;
    auto& state = model::State();
    const int index = state.CurrentIndex;
    // When adding, the index equals RecordCount, so the list must already hold a spare element
    // past the counted ones: with 12 records it needs a size of at least 13. This function neither
    // grows the list nor raises RecordCount.
    if (index < 0 || index >= static_cast<int>(state.PropertyList.size())) {
        reject(); // no slot to write into
        return;
    }
    BukkenRecord& slot = state.PropertyList[static_cast<std::size_t>(index)];
    // The spare slot may hold old data, and ReadRecord does not touch Reserved. An edit skips the
    // reset and so keeps the Reserved value of its record.
    if (m_addMode)
        slot = BukkenRecord{}; // a new property starts with Reserved 0
    ReadRecord(slot);
    // Unlike reject, this leaves CurrentIndex on the slot just written.
    accept();
}

} // namespace mimosa::entry
