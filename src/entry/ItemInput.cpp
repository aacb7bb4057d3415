#include "entry/ItemInput.h"

#include "entry/EntryLineEdit.h"
#include "entry/EntryTextEdit.h"
#include "entry/FieldValues.h"
#include "entry/ItemInputIds.h"
#include "entry/SelectAllOnFocus.h"
#include "entry/TextFunctions.h"
#include "model/AppState.h"
#include "model/NumberFormat.h"
#include "ui/MessageBox.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <limits>
#include <string>

namespace mimosa::entry {

using model::BukkenRecord;
using ui::Tw;
using ui::TwRect;

namespace {

CardComposer& composerSlot() {
    static CardComposer composer;
    return composer;
}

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

constexpr int LineHeight = 405; // single-line boxes
constexpr int ComboHeight = 390;
constexpr int WrapWidth = 20; // bytes per line of the multi-line fields

// ＭＳ ゴシック where installed, else its metric twin. Sizes follow the
// twips geometry (20 twips to the point), so text and boxes keep their
// proportions whatever the screen reports.
QFont formFont(double points) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAゴシック"),
                      QStringLiteral("IPAGothic")});
    font.setPixelSize(Tw(qRound(points * 20)));
    return font;
}

// The multi-line boxes were sized for lines as tall as the face's size (the
// designed face has no leading). A face with taller lines would hide the last
// line of a full box, so it is set a little smaller until its lines fit.
QFont multiLineFont(const QFont& designed) {
    QFont font = designed;
    const int lineHeight = designed.pixelSize();
    while (font.pixelSize() > 1 && QFontMetrics(font).lineSpacing() > lineHeight)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void setTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    p.setColor(QPalette::Disabled, role, colour.lighter(150));
    w->setPalette(p);
}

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

std::int32_t toInt32(double v) {
    if (!model::FitsInt32(v))
        return v > 0 ? std::numeric_limits<std::int32_t>::max()
                     : (v < 0 ? std::numeric_limits<std::int32_t>::min() : 0);
    return static_cast<std::int32_t>(model::RoundHalfEven(v));
}

std::int16_t toInt16(double v) {
    if (!model::FitsInt16(v))
        return v > 0 ? std::numeric_limits<std::int16_t>::max()
                     : (v < 0 ? std::numeric_limits<std::int16_t>::min() : 0);
    return static_cast<std::int16_t>(model::RoundHalfEven(v));
}

bool fitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

float toFloat(double v) {
    return fitsFloat(v) ? static_cast<float>(v) : 0.0f;
}

double valueOf(const EntryLineEdit* box) {
    return model::NumericValue(box->bytes());
}

std::string intText(long long v) {
    return std::to_string(v);
}

} // namespace

void SetCardComposer(CardComposer composer) {
    composerSlot() = std::move(composer);
}

ItemInput::ItemInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(ids::Window));
    buildControls();
    ui::InstallHelpKey(this);

    // Load.
    ui::CenterWindow(this);
    m_kind->addItems(
        {QStringLiteral("アパート"), QStringLiteral("マンション"), QStringLiteral("貸家")});
    m_feeKind->addItems(
        {QStringLiteral("なし"), QStringLiteral("共益費"), QStringLiteral("管理費")});
    m_parkingKind->addItems(
        {QStringLiteral("なし"), QStringLiteral("敷地内"), QStringLiteral("近隣")});

    auto& state = model::State();
    const QString title = QStringLiteral("項目入力＆印刷");
    m_addMode = state.CurrentIndex == state.RecordCount;
    if (m_addMode) {
        setWindowTitle(title + QStringLiteral("（追加）"));
        ShowRecord(state.settings.DefaultRecord);
        m_code->setBytes("");
    } else {
        setWindowTitle(title + QStringLiteral("（修正）"));
        m_code->setEnabled(false);
        if (state.CurrentIndex >= 0 && state.CurrentIndex < state.RecordCount &&
            state.CurrentIndex < static_cast<int>(state.PropertyList.size()))
            ShowRecord(state.PropertyList[static_cast<std::size_t>(state.CurrentIndex)]);
    }
}

void ItemInput::buildControls() {
    setFixedSize(Tw(9735), Tw(5055));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormGrey);
    setPalette(pal);
    setFont(formFont(13.5));

    auto lineBox = [this](const char* name, int left, int top, int width, int limit, BoxKind kind,
                          const char* inputMethod) {
        auto* box = new EntryLineEdit(limit, kind, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(TwRect(left, top, width, LineHeight));
        const std::string im = inputMethod;
        if (im == "disabled") {
            box->setAttribute(Qt::WA_InputMethodEnabled, false);
            box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
        } else if (im == "off") {
            box->setInputMethodHints(Qt::ImhPreferLatin);
        }
        InstallSelectAllOnFocus(box);
        return box;
    };
    auto combo = [this](const char* name, int left, int top, int width) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(TwRect(left, top, width, ComboHeight));
        return c;
    };
    auto textBox = [this](const char* name, int top, int height, int limit, int breakLimit) {
        auto* box = new EntryTextEdit(limit, breakLimit, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(TwRect(6840, top, 2775, height));
        box->setFont(multiLineFont(formFont(13.5)));
        box->document()->setDocumentMargin(1);
        return box;
    };
    const auto S = BoxKind::SingleLine;
    const auto N = BoxKind::Number;

    // Group lines.
    line(this, 0, 1080, 5520, 1080);
    line(this, 0, 1680, 5520, 1680);
    line(this, 0, 3240, 5520, 3240);
    line(this, 5520, 0, 5520, 4320);
    line(this, 0, 4320, 9735, 4320);

    // Fields in tab order, each with its caption and unit.
    caption(this, QStringLiteral("コード"), {60, 120, 960, LineHeight});
    m_code = lineBox(ids::Code, 1080, 120, 975, 6, BoxKind::Code, "disabled");
    m_code->setUpperCaseKeys(true);

    caption(this, QStringLiteral("種類"), {2115, 120, 1065, ComboHeight});
    m_kind = combo(ids::Kind, 3240, 120, 2175);

    caption(this, QStringLiteral("物件名"), {60, 600, 960, LineHeight});
    m_buildingName = lineBox(ids::BuildingName, 1080, 600, 4335, 30, S, "on");

    m_roomNo = lineBox(ids::RoomNo, 1080, 1200, 1815, 12, S, "off");
    unit(this, QStringLiteral("号室"), 2925, 1200, 450);

    caption(this, QStringLiteral("間取"), {3375, 1200, 1005, LineHeight});
    m_layout = lineBox(ids::Layout, 4440, 1200, 975, 6, S, "disabled");
    m_layout->setUpperCaseKeys(true);

    caption(this, QStringLiteral("家賃"), {60, 1800, 960, LineHeight});
    m_rent = lineBox(ids::Rent, 1080, 1800, 1095, 7, N, "disabled");
    unit(this, QStringLiteral("円"), 2205, 1800, 240);

    caption(this, QStringLiteral("敷"), {2445, 1800, 735, LineHeight});
    m_deposit = lineBox(ids::DepositMonths, 3240, 1800, 375, 1, N, "disabled");
    unit(this, QStringLiteral("ヶ月"), 3645, 1800, 450);

    caption(this, QStringLiteral("礼"), {4095, 1800, 525, LineHeight});
    m_keyMoney = lineBox(ids::KeyMoneyMonths, 4680, 1800, 375, 1, N, "disabled");
    unit(this, QStringLiteral("ヶ月"), 5085, 1800, 435);

    caption(this, QStringLiteral("他費用"), {60, 2280, 960, ComboHeight});
    m_feeKind = combo(ids::FeeKind, 1080, 2280, 2175);
    m_feeAmount = lineBox(ids::FeeAmount, 4200, 2280, 855, 5, N, "disabled");
    unit(this, QStringLiteral("円"), 5085, 2280, 300);

    caption(this, QStringLiteral("駐車場"), {60, 2760, 960, ComboHeight});
    m_parkingKind = combo(ids::ParkingKind, 1080, 2760, 2175);
    m_parkingFee = lineBox(ids::ParkingFee, 4200, 2760, 855, 5, N, "disabled");
    unit(this, QStringLiteral("円"), 5085, 2760, 300);

    caption(this, QStringLiteral("最寄駅"), {60, 3360, 960, LineHeight});
    m_railLine = lineBox(ids::RailLine, 1080, 3360, 975, 6, S, "on");
    unit(this, QStringLiteral("線"), 2085, 3360, 300);
    m_station = lineBox(ids::Station, 3240, 3360, 1335, 8, S, "on");
    unit(this, QStringLiteral("駅"), 4605, 3360, 300);

    caption(this, QStringLiteral("バス停"), {60, 3840, 960, LineHeight}, true);
    m_busStop = lineBox(ids::BusStop, 1080, 3840, 1815, 12, S, "on");
    caption(this, QStringLiteral("バス"), {2925, 3840, 570, LineHeight});
    m_busMinutes = lineBox(ids::BusMinutes, 3555, 3840, 495, 2, N, "disabled");
    unit(this, QStringLiteral("分"), 4080, 3840, 240);
    caption(this, QStringLiteral("歩"), {4320, 3840, 300, LineHeight});
    m_walkMinutes = lineBox(ids::WalkMinutes, 4680, 3840, 495, 2, N, "disabled");
    unit(this, QStringLiteral("分"), 5205, 3840, 300);

    caption(this, QStringLiteral("所在地"), {5580, 240, 1200, LineHeight});
    m_address = textBox(ids::Address, 240, 735, 42, 0);
    caption(this, QStringLiteral("付帯設備"), {5580, 1080, 1200, LineHeight});
    m_facilities = textBox(ids::Facilities, 1080, 1815, 130, 4);
    caption(this, QStringLiteral("備考"), {5580, 3000, 1200, LineHeight});
    m_remarks = textBox(ids::Remarks, 3000, 1215, 86, 2);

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

    const QList<QWidget*> order = {
        m_code,       m_kind,     m_buildingName, m_roomNo,     m_layout,      m_rent,
        m_deposit,    m_keyMoney, m_feeKind,      m_feeAmount,  m_parkingKind, m_parkingFee,
        m_railLine,   m_station,  m_busStop,      m_busMinutes, m_walkMinutes, m_address,
        m_facilities, m_remarks,  recall,         keep,         show,          print,
        cancel,       save};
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

void ItemInput::updateFeeEnabled() {
    m_feeAmount->setEnabled(m_feeKind->currentIndex() > 0);
}

void ItemInput::updateParkingEnabled() {
    m_parkingFee->setEnabled(m_parkingKind->currentIndex() > 0);
}

void ItemInput::ShowRecord(const BukkenRecord& r) {
    m_shownKind = r.Kind;
    m_shownFeeKind = r.FeeKind;
    m_shownParkingKind = r.ParkingKind;
    m_code->setBytes(r.Code);
    m_kind->setCurrentIndex(r.Kind);
    m_roomNo->setBytes(r.RoomNo);
    m_buildingName->setBytes(r.BuildingName);
    m_layout->setBytes(r.Layout);
    m_rent->setBytes(intText(r.Rent));
    m_deposit->setBytes(model::FormatFloat(r.DepositMonths));
    m_keyMoney->setBytes(model::FormatFloat(r.KeyMoneyMonths));
    m_feeKind->setCurrentIndex(r.FeeKind);
    updateFeeEnabled();
    m_feeAmount->setBytes(intText(r.FeeAmount));
    m_parkingKind->setCurrentIndex(r.ParkingKind);
    updateParkingEnabled();
    m_parkingFee->setBytes(intText(r.ParkingFee));
    m_railLine->setBytes(r.RailLine);
    m_station->setBytes(r.Station);
    m_walkMinutes->setBytes(intText(r.WalkMinutes));
    m_busStop->setBytes(r.BusStop);
    m_busMinutes->setBytes(intText(r.BusMinutes));
    m_address->setBytes(r.Address);
    m_facilities->setBytes(r.Facilities);
    m_remarks->setBytes(r.Remarks);
}

void ItemInput::ReadRecord(BukkenRecord& r) const {
    // A list field shown with a value outside its list keeps that value until
    // the user picks an item.
    auto listIndex = [](const QComboBox* box, std::int16_t shown) {
        return box->currentIndex() >= 0 ? static_cast<std::int16_t>(box->currentIndex()) : shown;
    };
    r.Code = model::FitCode(m_code->bytes());
    r.Kind = listIndex(m_kind, m_shownKind);
    r.RoomNo = m_roomNo->bytes();
    r.BuildingName = m_buildingName->bytes();
    r.Layout = m_layout->bytes();
    r.Rent = toInt32(valueOf(m_rent));
    r.DepositMonths = toFloat(valueOf(m_deposit));
    r.KeyMoneyMonths = toFloat(valueOf(m_keyMoney));
    r.FeeKind = listIndex(m_feeKind, m_shownFeeKind);
    r.FeeAmount = toInt32(valueOf(m_feeAmount));
    r.ParkingKind = listIndex(m_parkingKind, m_shownParkingKind);
    r.ParkingFee = toInt32(valueOf(m_parkingFee));
    r.RailLine = m_railLine->bytes();
    r.Station = m_station->bytes();
    r.WalkMinutes = toInt16(valueOf(m_walkMinutes));
    r.BusStop = m_busStop->bytes();
    r.BusMinutes = toInt16(valueOf(m_busMinutes));
    r.Address = m_address->bytes();
    r.Facilities = m_facilities->bytes();
    r.Remarks = m_remarks->bytes();
}

bool ItemInput::ValidateEntry(bool requireCode) {
    auto trim = [](EntryLineEdit* box) {
        const std::string now = box->bytes();
        const std::string trimmed = TrimBlanks(now);
        if (trimmed != now)
            box->setBytes(trimmed);
    };
    auto number = [](EntryLineEdit* box) {
        const std::string now = box->bytes();
        const std::string plain = PlainNumber(model::NumericValue(TrimBlanks(now)));
        if (plain != now)
            box->setBytes(plain);
    };
    auto wrap = [](EntryTextEdit* box) {
        const std::string now = box->bytes();
        const std::string wrapped = WrapText(TrimBlanks(now), WrapWidth);
        if (wrapped != now)
            box->setBytes(wrapped);
    };

    trim(m_buildingName);
    trim(m_roomNo);
    trim(m_layout);
    for (EntryLineEdit* box : {m_rent, m_feeAmount, m_deposit, m_keyMoney, m_parkingFee})
        number(box);
    trim(m_railLine);
    trim(m_station);
    number(m_walkMinutes);
    wrap(m_address);
    wrap(m_remarks);
    wrap(m_facilities);
    trim(m_busStop);
    number(m_busMinutes);
    trim(m_code);

    // A value beyond its field would be stored wrapped or cut: refuse it.
    struct Range {
        EntryLineEdit* box;
        bool (*fits)(double);
        const char* name;
        QComboBox* combo;
    };
    const Range ranges[] = {
        {m_rent, model::FitsInt32, "家賃", nullptr},
        {m_deposit, fitsFloat, "敷金", nullptr},
        {m_keyMoney, fitsFloat, "礼金", nullptr},
        {m_feeAmount, model::FitsInt32, "他費用の金額", m_feeKind},
        {m_parkingFee, model::FitsInt32, "駐車場の料金", m_parkingKind},
        {m_busMinutes, model::FitsInt16, "バスの分数", nullptr},
        {m_walkMinutes, model::FitsInt16, "徒歩の分数", nullptr},
    };
    for (const Range& r : ranges) {
        if (r.fits(valueOf(r.box)))
            continue;
        ui::ShowMessage(QString::fromUtf8(r.name) + QStringLiteral("の値が範囲外です"));
        if (r.box->isEnabled()) {
            r.box->setFocus(Qt::OtherFocusReason);
            r.box->selectAll();
        } else if (r.combo) {
            r.combo->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

    if (requireCode && m_code->bytes().empty()) {
        ui::ShowMessage(QStringLiteral("物件コードが未入力です"));
        m_code->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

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
    QDialog::keyPressEvent(event);
}

void ItemInput::recallDefault() {
    if (!ui::AskYesNo(QStringLiteral("デフォルトを呼び出します"), ui::Answer::Yes))
        return;
    const std::string code = m_code->bytes();
    ShowRecord(model::State().settings.DefaultRecord);
    m_code->setBytes(code);
}

void ItemInput::registerDefault() {
    if (!ui::AskYesNo(QStringLiteral("現在の入力値をデフォルトとして登録します"), ui::Answer::No))
        return;
    if (!ValidateEntry(false))
        return;
    ReadRecord(model::State().settings.DefaultRecord);
}

void ItemInput::preview() {
    if (!ValidateEntry(false))
        return;
    BukkenRecord record;
    ReadRecord(record);
    compose(card::CardMode::Preview, record);
}

void ItemInput::print() {
    if (!ValidateEntry(false))
        return;
    if (!ui::AskYesNo(QStringLiteral("印刷を開始します"), ui::Answer::Yes))
        return;
    BukkenRecord record;
    ReadRecord(record);
    compose(card::CardMode::Print, record);
}

void ItemInput::save() {
    if (!ValidateEntry(true))
        return;
    auto& state = model::State();
    const int index = state.CurrentIndex;
    if (index < 0 || index >= static_cast<int>(state.PropertyList.size())) {
        reject(); // no slot to write into
        return;
    }
    BukkenRecord& slot = state.PropertyList[static_cast<std::size_t>(index)];
    if (m_addMode)
        slot = BukkenRecord{}; // a new property starts with Reserved 0
    ReadRecord(slot);
    accept();
}

} // namespace mimosa::entry
