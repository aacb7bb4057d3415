/*
 * Builds the settings dialog, fills it from the application's settings and stores the input when
 * ＯＫ is pressed. Loading fills the lists, connects the previews and only then selects the stored
 * values, so that these selections already draw the preview. Changing a font list, an italic box
 * or a background list, or moving the focus to one, shows its font or picture in the panel. onOk
 * gathers the boxes into one SettingsInput and lets CheckInput judge it; the settings stay
 * untouched until that passes.
 */
#include "settings/Setting.h"

#include "entry/EntryLineEdit.h"
#include "entry/SelectAllOnFocus.h"
#include "imaging/Picture.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/FaceTwins.h"
#include "model/TextRules.h"
#include "settings/BackgroundList.h"
#include "settings/FaceList.h"
#include "settings/PreviewPanel.h"
#include "settings/SettingIds.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/SaveNow.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace mimosa::settings {

namespace cp932 = model::cp932;
using ui::Tw;
using ui::TwRect;

namespace {

constexpr double ControlPoints = 13.5;
constexpr double CheckPoints = 12.0;
constexpr double SamplePoints = 31.5;
// Positions and sizes from here on are in twips and go through Tw or TwRect before they reach a
// widget.
constexpr int TextHeight = 405;
constexpr int ComboHeight = 390;

// The rows of the contact address and of the web pages' title and
// transaction line sit below the export path, one row apart; the window is
// taller by those rows.
constexpr int RowStep = 540;
constexpr int MailTop = 5340;
constexpr int PageTitleTop = MailTop + RowStep;
constexpr int TransactionTop = PageTitleTop + RowStep;
constexpr int ClientWidth = 7425;
// The three added rows start at 5340, 5880 and 6420, and the window ends one step below the last,
// at 6960.
constexpr int ClientHeight = TransactionTop + RowStep;

// Matched by index with FontTops, the ids and the stored font names, so a new group needs an entry
// in each.
const char* const FontCaptions[model::FontGroupCount] = {"ﾌｫﾝﾄ(基本)", "(区分)", "(数字)", "(見出)",
                                                         "(社名)"};
const int FontTops[model::FontGroupCount] = {120, 600, 1080, 1560, 2040};
const char* const BackgroundCaptions[model::KindCount] = {"背景(ｱﾊﾟｰﾄ)", "(ﾏﾝｼｮﾝ)", "(貸家)"};
const int BackgroundTops[model::KindCount] = {2640, 3120, 3600};

// The face the windows were designed in (its metric twin where it is not
// installed).
const QString WindowFace = QStringLiteral("ＭＳ ゴシック");

// The boxes without a limit of their own.
constexpr int NoByteLimit = 1 << 20;

// The same installed font, by either of its family names.
bool sameFace(const QString& a, const QString& b) {
    // Equal names match even when the font is not installed. Otherwise both have to resolve to the
    // same face, and an empty result is ruled out so that two unresolved names do not count as one
    // font.
    if (a == b)
        return true;
    const QString resolved = ui::ResolveFace(a);
    return !resolved.isEmpty() && ui::ResolveFace(b) == resolved;
}

bool listsFace(const QStringList& families, const QString& face) {
    return std::any_of(families.begin(), families.end(),
                       [&face](const QString& f) { return sameFace(f, face); });
}

// Hourglass and a disabled window while the lists fill.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* w) : m_window(w) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_window->setEnabled(false);
    }
    // Runs on each way out of the scope. Qt stacks override cursors, so the one set in the
    // constructor has to be taken off exactly once.
    ~BusyWindow() {
        m_window->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // A copy would enable the window too early and take off a cursor it did not set.
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* m_window;
};

QLabel* caption(QWidget* parent, const QString& text, const QRect& rect,
                Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    // The parent owns the label and deletes it with the window, so callers may ignore the returned
    // pointer.
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(align);
    return label;
}

void line(QWidget* parent, const char* name, int x1, int y1, int x2, int y2) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    // Without this a plain child widget does not fill its own background, and the black set below
    // would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    w->setPalette(pal);
    // The lines are one twip thick, which can convert to zero pixels; the minimum of 1 keeps them
    // visible.
    w->setGeometry(Tw(x1), Tw(y1), std::max(1, Tw(x2 - x1)), std::max(1, Tw(y2 - y1)));
}

entry::EntryLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width,
                              int byteLimit = NoByteLimit,
                              entry::BoxKind kind = entry::BoxKind::SingleLine) {
    auto* box = new entry::EntryLineEdit(byteLimit, kind, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(TwRect(left, top, width, TextHeight));
    entry::InstallSelectAllOnFocus(box);
    return box;
}

// For the number boxes: with the input method off, digits go straight into the box instead of into
// a composition.
void noInputMethod(QLineEdit* box) {
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
}

// The file behind the selected item, as it is named in the folder.
std::string itemFile(const QComboBox* box) {
    // load put the file's own spelling into the item data. The item text is upper case and might
    // not open the file where case matters.
    return box->currentIndex() < 0 ? std::string() : box->currentData().toByteArray().toStdString();
}

// The selected item's text, the upper-case name that is stored.
std::string itemName(const QComboBox* box) {
    // Without a selection the name is empty, as when the stored background was not found in the
    // folder.
    return box->currentIndex() < 0 ? std::string() : cp932::fromQString(box->currentText());
}

} // namespace

Setting::Setting(QWidget* parent) : QDialog(parent) {
    setUp(nullptr);
}

// families takes the place of the installed fonts. It is used only while setUp runs, so the
// caller's list need not live longer.
Setting::Setting(QWidget* parent, const QStringList& families) : QDialog(parent) {
    setUp(&families);
}

// buildWindow has to come first: centring needs the final size, and load fills controls that must
// already exist.
void Setting::setUp(const QStringList* families) {
    buildWindow();
    ui::CenterWindow(this);
    ui::InstallHelpKey(this);
    load(families);
}

void Setting::buildWindow() {
    setObjectName(QString::fromLatin1(ids::Window));
    setWindowTitle(QStringLiteral("システム設定"));
    setFixedSize(Tw(ClientWidth), Tw(ClientHeight));
    ui::UseGreyWindow(this);
    const QString& face = WindowFace;
    setFont(ui::MakeFont(face, ControlPoints));

    // Created in tab order, so the focus chain follows the table.
    for (int i = 0; i < model::FontGroupCount; ++i) {
        caption(this, QString::fromUtf8(FontCaptions[i]),
                TwRect(0, FontTops[i], 1620, ComboHeight));
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(ids::FontBoxes[i]));
        box->setGeometry(TwRect(1680, FontTops[i], 2295, ComboHeight));
        m_fontBoxes[i] = box;
        auto* check = new QCheckBox(QStringLiteral("斜体"), this);
        check->setObjectName(QString::fromLatin1(ids::ItalicBoxes[i]));
        check->setGeometry(TwRect(4080, FontTops[i], 810, 375));
        check->setFont(ui::MakeFont(face, CheckPoints));
        m_italicBoxes[i] = check;
    }
    for (int i = 0; i < model::KindCount; ++i) {
        caption(this, QString::fromUtf8(BackgroundCaptions[i]),
                TwRect(0, BackgroundTops[i], 1620, ComboHeight));
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(ids::BackgroundBoxes[i]));
        box->setGeometry(TwRect(1680, BackgroundTops[i], 2295, ComboHeight));
        m_backgroundBoxes[i] = box;
    }

    caption(this, QStringLiteral("印刷倍率"), TwRect(4980, 120, 1320, TextHeight));
    // At most four characters typed; a longer value shown at load stays.
    m_scaleBox = textBox(this, ids::Scale, 6360, 120, 735, 4, entry::BoxKind::Number);
    noInputMethod(m_scaleBox);
    caption(this, QStringLiteral("余白(上)"), TwRect(4980, 600, 1320, TextHeight));
    m_topBox = textBox(this, ids::TopMargin, 6360, 600, 735, NoByteLimit, entry::BoxKind::Number);
    noInputMethod(m_topBox);
    caption(this, QStringLiteral("mm"), TwRect(7125, 600, 300, TextHeight),
            Qt::AlignLeft | Qt::AlignVCenter);
    caption(this, QStringLiteral("(左)"), TwRect(4980, 1080, 1305, TextHeight));
    m_leftBox =
        textBox(this, ids::LeftMargin, 6345, 1080, 735, NoByteLimit, entry::BoxKind::Number);
    noInputMethod(m_leftBox);
    caption(this, QStringLiteral("mm"), TwRect(7125, 1080, 300, TextHeight),
            Qt::AlignLeft | Qt::AlignVCenter);

    caption(this, QStringLiteral("会社名"), TwRect(0, 4260, 1620, TextHeight));
    m_companyBox = textBox(this, ids::CompanyName, 1680, 4260, 4455);
    caption(this, QStringLiteral("外部出力パス"), TwRect(0, 4800, 1620, TextHeight));
    m_exportBox = textBox(this, ids::ExportPath, 1680, 4800, 4455);
    // Hints steer an input method but do not restrict the text, so a folder with a Japanese name
    // can still be entered.
    m_exportBox->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase);
    caption(this, QStringLiteral("メール"), TwRect(0, MailTop, 1620, TextHeight));
    m_mailBox = textBox(this, ids::MailAddress, 1680, MailTop, 4455);
    m_mailBox->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhPreferLatin);
    caption(this, QStringLiteral("ページ題名"), TwRect(0, PageTitleTop, 1620, TextHeight));
    m_pageTitleBox = textBox(this, ids::PageTitle, 1680, PageTitleTop, 4455);
    caption(this, QStringLiteral("取引態様"), TwRect(0, TransactionTop, 1620, TextHeight));
    m_transactionBox = textBox(this, ids::TransactionType, 1680, TransactionTop, 4455);

    m_cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cancelButton->setObjectName(QString::fromLatin1(ids::Cancel));
    m_cancelButton->setGeometry(TwRect(6240, 3480, 1095, 615));
    m_okButton = new QPushButton(QStringLiteral("ＯＫ"), this);
    m_okButton->setObjectName(QString::fromLatin1(ids::Ok));
    m_okButton->setGeometry(TwRect(6240, 4200, 1095, 975));
    QPalette red = m_okButton->palette();
    red.setColor(QPalette::ButtonText, QColor(192, 0, 0));
    m_okButton->setPalette(red);

    QWidget* previous = nullptr;
    // setTabOrder links two widgets at a time, so chain remembers the widget of the last call and
    // puts the new one behind it; the first call only records its widget.
    auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (int i = 0; i < model::FontGroupCount; ++i) {
        chain(m_fontBoxes[i]);
        chain(m_italicBoxes[i]);
    }
    for (QComboBox* box : m_backgroundBoxes)
        chain(box);
    for (QWidget* w : std::initializer_list<QWidget*>{m_scaleBox, m_topBox, m_leftBox, m_companyBox,
                                                      m_exportBox, m_mailBox, m_pageTitleBox,
                                                      m_transactionBox, m_cancelButton, m_okButton})
        chain(w);

    m_panel = new PreviewPanel(this);
    m_panel->setObjectName(QString::fromLatin1(ids::Preview));
    m_panel->setGeometry(TwRect(5040, 1680, 2295, 1695));
    m_panel->setFont(ui::MakeFont(face, SamplePoints));
    // Being a child of the panel, the label lies over the caption and leaves 120 twips free on
    // each side (2295 - 120 - 2055 = 120). Hiding it uncovers the sample text.
    m_image = new QLabel(m_panel);
    m_image->setObjectName(QString::fromLatin1(ids::PreviewImage));
    m_image->setGeometry(TwRect(120, 120, 2055, 1455));
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);

    line(this, ids::Lines[0], 4920, 0, 4921, 4080);
    line(this, ids::Lines[1], 0, 2520, 4920, 2521);
    line(this, ids::Lines[2], 0, 4080, 4920, 4081);
    line(this, ids::Lines[3], 4920, 1560, 7440, 1561);

    // Enter presses the focused button only; in a box it does nothing, so a
    // half-finished dialog is never closed by it.
    m_cancelButton->setAutoDefault(false);
    m_okButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &Setting::onOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &Setting::reject);
}

void Setting::load(const QStringList* given) {
    // Lasts until load returns, so the previews drawn by the selections below are covered too.
    BusyWindow busy(this);
    const model::Settings& s = model::State().settings;
    const QStringList families = given ? *given : ui::InstalledFamilies();

    std::vector<std::string> faces;
    faces.reserve(static_cast<std::size_t>(families.size()));
    for (const QString& f : families) {
        bool replaced = false;
        std::string bytes = cp932::fromQString(f, &replaced);
        if (!replaced) // a face the settings file could not name
            faces.push_back(std::move(bytes));
    }
    // A designed face that is not installed is printed with its metric twin:
    // where the settings name one, it is offered as well, so that a folder
    // from a machine that has it keeps its faces through an unchanged ＯＫ.
    for (const std::string& stored : s.FontNames) {
        const QString face = cp932::toQString(stored);
        const std::string_view twin = model::MetricTwinOf(face.toStdString());
        // All three have to hold: the face has a twin, sameFace finds the face itself nowhere in
        // the list, and it does find the twin.
        if (!twin.empty() && !listsFace(families, face) &&
            listsFace(families, QString::fromUtf8(twin.data(), qsizetype(twin.size()))))
            faces.push_back(stored);
    }
    // The faces added above go through the same filter, and one that is stored for several groups
    // is listed once.
    const std::vector<std::string> offered = OfferedFaces(faces);
    // PreviewBackground loads from this same folder; the items hold bare file names, so the two
    // have to agree.
    const std::vector<BackgroundEntry> pictures = ListBackgrounds(model::State().AppPath);
    for (QComboBox* box : m_fontBoxes) {
        for (const std::string& f : offered)
            box->addItem(cp932::toQString(f));
        // A combo box selects its first item by itself when it is filled. Resetting it leaves a
        // stored face that is not listed as no choice, instead of showing the first face as if it
        // were the setting.
        box->setCurrentIndex(-1);
    }
    for (QComboBox* box : m_backgroundBoxes) {
        for (const BackgroundEntry& e : pictures)
            box->addItem(cp932::toQString(e.name), QByteArray::fromStdString(e.fileName));
        box->setCurrentIndex(-1);
    }
    // From here on, settings shown trigger the previews a user's choice would.
    connectPreviews();

    const SettingsInput in = InputFromSettings(s);
    // A box that becomes checked already calls PreviewFont. No font is selected yet, so this
    // changes only the slant of the sample.
    for (int i = 0; i < model::FontGroupCount; ++i)
        m_italicBoxes[i]->setChecked(in.italic[i]);
    m_scaleBox->setBytes(in.scale);
    m_topBox->setBytes(in.topMargin);
    m_leftBox->setBytes(in.leftMargin);
    m_companyBox->setBytes(in.companyName);
    m_exportBox->setBytes(in.exportPath);
    m_mailBox->setBytes(in.mailAddress);
    m_pageTitleBox->setBytes(in.pageTitle);
    m_transactionBox->setBytes(in.transactionType);

    for (int i = 0; i < model::FontGroupCount; ++i) {
        QComboBox* box = m_fontBoxes[i];
        const QString stored = cp932::toQString(in.fonts[i]);
        // The exact name goes first: with both family names of a font in the list, the loop alone
        // could stop at the other one, and an unchanged ＯＫ would then hand over a different name.
        int index = box->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Else the same font under its other family name.
        for (int j = 0; index < 0 && j < box->count(); ++j)
            if (sameFace(stored, box->itemText(j)))
                index = j;
        if (index >= 0)
            box->setCurrentIndex(index);
    }
    // Coming after the fonts, these selections leave the panel in picture view as soon as one
    // background is found; otherwise it stays on the font sample.
    for (int i = 0; i < model::KindCount; ++i) {
        QComboBox* box = m_backgroundBoxes[i];
        // The items carry upper-case names, so a stored bg04.wmf has to be raised to find
        // BG04.WMF.
        const int index = box->findText(cp932::toQString(model::UpperCaseLatin(in.backgrounds[i])),
                                        Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            box->setCurrentIndex(index);
    }
    m_panel->setCaption(QStringLiteral("漢字\r\n123ABC"));
}

void Setting::connectPreviews() {
    for (int i = 0; i < model::FontGroupCount; ++i) {
        connect(m_fontBoxes[i], &QComboBox::currentIndexChanged, this,
                [this, i] { PreviewFont(i); });
        connect(m_italicBoxes[i], &QCheckBox::toggled, this, [this, i] { PreviewFont(i); });
        // The signals report changes only. The filter adds focus, so that moving to a box without
        // changing it shows its preview as well.
        m_fontBoxes[i]->installEventFilter(this);
        m_italicBoxes[i]->installEventFilter(this);
    }
    for (int i = 0; i < model::KindCount; ++i) {
        connect(m_backgroundBoxes[i], &QComboBox::currentIndexChanged, this,
                [this, i] { PreviewBackground(i); });
        m_backgroundBoxes[i]->installEventFilter(this);
    }
}

bool Setting::eventFilter(QObject* watched, QEvent* event) {
    // The focus the window gives its first box when it opens (or a box gets
    // back from its own list) is not the user moving there: the preview the
    // load left stays.
    const auto reason = event->type() == QEvent::FocusIn
                            ? static_cast<QFocusEvent*>(event)->reason()
                            : Qt::OtherFocusReason;
    // The type is tested first, because the reason is a mere placeholder for events other than
    // FocusIn. Tab, a click and setFocus with another reason all get through.
    if (event->type() == QEvent::FocusIn && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        for (int i = 0; i < model::FontGroupCount; ++i)
            if (watched == m_fontBoxes[i] || watched == m_italicBoxes[i])
                PreviewFont(i);
        for (int i = 0; i < model::KindCount; ++i)
            if (watched == m_backgroundBoxes[i])
                PreviewBackground(i);
    }
    // The event is watched, not consumed: the box still receives it and takes the focus as usual.
    return QDialog::eventFilter(watched, event);
}

void Setting::keyPressEvent(QKeyEvent* event) {
    // Keys the helper does not take go on to QDialog, which closes the dialog on Escape.
    if (!ui::EnterPressesFocusedButton(this, event))
        QDialog::keyPressEvent(event);
}

void Setting::PreviewFont(int group) {
    // Both steps undo PreviewBackground, which covers the caption with the picture and gives it
    // the colour of the panel.
    m_image->hide();
    m_panel->setCaptionColor(Qt::black);
    QFont font = m_panel->font();
    const QString face = m_fontBoxes[group]->currentText();
    if (!face.trimmed().isEmpty()) // an empty list keeps the face shown
        font = ui::MakeFont(face, SamplePoints);
    font.setItalic(m_italicBoxes[group]->isChecked());
    m_panel->setFont(font);
}

void Setting::PreviewBackground(int kind) {
    m_image->show();
    // In the panel's own colour the caption disappears where the picture does not cover it: in the
    // margin around the label, or everywhere while no picture has been loaded yet.
    m_panel->setCaptionColor(m_panel->palette().color(QPalette::Window));
    const std::string file = itemFile(m_backgroundBoxes[kind]);
    if (file.empty())
        return;
    // Converting the CP932 name back gives the native one, since FilesIn let through only names
    // that survive this round trip.
    auto picture =
        imaging::Picture::Load(model::State().AppPath + cp932::toUtf8(file), ui::ResolveFace);
    if (!picture) // a picture that cannot be read leaves the one shown
        return;
    // Rendered in device pixels and then marked with the ratio, so it stays sharp on a scaled
    // screen: a label of 200 by 100 at ratio 2 gets an image of 400 by 200 that is still laid out
    // as 200 by 100.
    const qreal ratio = m_image->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        imaging::RenderStretched(picture.get(), (QSizeF(m_image->size()) * ratio).toSize()));
    pixmap.setDevicePixelRatio(ratio);
    m_image->setPixmap(pixmap);
}

// Takes the boxes as they stand, numbers still as text; judging them is left to CheckInput.
SettingsInput Setting::readBoxes() const {
    SettingsInput in;
    in.scale = m_scaleBox->bytes();
    in.topMargin = m_topBox->bytes();
    in.leftMargin = m_leftBox->bytes();
    in.companyName = m_companyBox->bytes();
    in.exportPath = m_exportBox->bytes();
    in.mailAddress = m_mailBox->bytes();
    in.pageTitle = m_pageTitleBox->bytes();
    in.transactionType = m_transactionBox->bytes();
    for (int i = 0; i < model::FontGroupCount; ++i) {
        // A list without a selection gives an empty font name here.
        in.fonts[i] = cp932::fromQString(m_fontBoxes[i]->currentText());
        in.italic[i] = m_italicBoxes[i]->isChecked();
    }
    for (int i = 0; i < model::KindCount; ++i)
        in.backgrounds[i] = itemName(m_backgroundBoxes[i]);
    return in;
}

// index is a font group for Font and a kind for Background, and is ignored otherwise. None gives
// null, on which onOk moves no focus. The switch has no default, so a compiler that warns about
// unhandled enumerators points here when Control grows.
QWidget* Setting::controlOf(Control control, int index) const {
    switch (control) {
    case Control::Scale:
        return m_scaleBox;
    case Control::TopMargin:
        return m_topBox;
    case Control::LeftMargin:
        return m_leftBox;
    case Control::Font:
        return m_fontBoxes[index];
    case Control::Background:
        return m_backgroundBoxes[index];
    case Control::ExportPath:
        return m_exportBox;
    case Control::Mail:
        return m_mailBox;
    case Control::None:
        break;
    }
    return nullptr;
}

void Setting::onOk() {
    const SettingsInput in = readBoxes();
    const OkResult checked = CheckInput(in);
    // Written back before the verdict is looked at, so the box shows the text CheckInput settled
    // on even when the input is refused.
    m_scaleBox->setBytes(checked.scaleText);
    // Without the flag the path box keeps what the user typed.
    if (checked.exportPathChecked)
        m_exportBox->setBytes(checked.exportPathText);
    if (!checked.ok()) {
        // On a refusal the dialog stays open with the settings unchanged. The reason given to
        // setFocus passes eventFilter, so being sent to a font or background list also shows its
        // preview.
        if (checked.moveFocus)
            if (QWidget* target = controlOf(checked.control, checked.index))
                target->setFocus(Qt::OtherFocusReason);
        ui::ShowMessage(QString::fromUtf8(checked.message));
        return;
    }
    // This is a notice and not a refusal: the user is shown the folder that will be used, and
    // storing goes on.
    if (checked.exportPathMadeAbsolute)
        ui::ShowMessage(QStringLiteral("外部出力パスが / で始まっていません。") +
                        QString::fromLatin1(model::NewLine) +
                        QStringLiteral("次のデータフォルダに出力します:") +
                        QString::fromLatin1(model::NewLine) +
                        cp932::toQString(checked.exportPathText));
    // The settings in memory have to be updated before the save. The dialog then closes whatever
    // the save's outcome, and the new values stay in effect in memory.
    StoreInput(in, checked, model::State().settings);
    ui::SaveSettingsNow();
    accept();
}

} // namespace mimosa::settings
