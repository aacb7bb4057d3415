/*
 * Builds a fixed-size dialog for the PDF paper and its orientation and works out again, after each
 * change, whether the card fits. The controls themselves hold the choice: chosenLayout reads it
 * from them both for the fit text and for acceptance. Accepting writes size and orientation to the
 * shared printer object; cancelling writes nothing.
 */
#include "card/PdfPageSetup.h"

#include "card/PdfDocument.h"
#include "card/PdfPageSetupIds.h"
#include "card/PrintGeometry.h"
#include "card/PrintImage.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "model/NumberFormat.h"
#include "ui/FontService.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace mimosa::card {

namespace {

using ui::TwRect;

const QString WindowFace = QStringLiteral("ＭＳ ゴシック");
constexpr double ControlPoints = 13.5;
constexpr double NotePoints = 10.5;

// The papers a shop prints cards on; B sizes are the Japanese ones.
struct Paper {
    // Also kept as the list entry's data, by which the current page is found and the choice is
    // read back.
    QPageSize::PageSizeId id;
    const char* name;
};
const Paper Papers[] = {
    {QPageSize::A3, "A3"},          {QPageSize::A4, "A4"},    {QPageSize::A5, "A5"},
    {QPageSize::JisB4, "B4"},       {QPageSize::JisB5, "B5"}, {QPageSize::Letter, "レター"},
    {QPageSize::Legal, "リーガル"},
};

// Rounds to tenths and drops a zero decimal: 210.0 gives 210, 215.9 stays. With exactly one
// decimal, ".0" can only occur at the end.
QString millimetres(double mm) {
    return QString::number(model::RoundHalfEven(mm * 10) / 10.0, 'f', 1)
        .remove(QStringLiteral(".0"));
}

// All three values go in with one arg call, so a percent sign in a paper's name is not taken for a
// placeholder.
QString paperText(const QPageSize& size, const QString& name) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("%1（%2×%3mm）")
        .arg(name, millimetres(mm.width()), millimetres(mm.height()));
}

// The parent owns the label; the returned pointer is for further settings only.
QLabel* label(QWidget* parent, const QString& text, const QRect& rect,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(rect);
    l->setAlignment(align);
    return l;
}

} // namespace

PdfPageSetup::PdfPageSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(page_ids::Window));
    setWindowTitle(QStringLiteral("用紙の設定"));
    setFixedSize(ui::Tw(5760), ui::Tw(3960));
    ui::UseGreyWindow(this);
    setFont(ui::MakeFont(WindowFace, ControlPoints));
    const QFont note = ui::MakeFont(WindowFace, NotePoints);

    QLabel* why = label(this,
                        QStringLiteral("プリンタがないため、カードは外部出力パスに"
                                       "PDFファイルとして保存されます。"),
                        TwRect(120, 120, 5520, 570), Qt::AlignLeft | Qt::AlignTop);
    why->setObjectName(QString::fromLatin1(page_ids::Note));
    why->setWordWrap(true);
    why->setFont(note);

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QString::fromLatin1(page_ids::Paper));
    m_paper->setGeometry(TwRect(1440, 840, 3480, 390));
    // The buddy makes the label's Alt+S shortcut move the focus to the paper list.
    label(this, QStringLiteral("用紙(&S)"), TwRect(120, 840, 1260, 390),
          Qt::AlignRight | Qt::AlignVCenter)
        ->setBuddy(m_paper);

    label(this, QStringLiteral("向き"), TwRect(120, 1380, 1260, 390),
          Qt::AlignRight | Qt::AlignVCenter);
    m_portrait = new QRadioButton(QStringLiteral("縦(&P)"), this);
    m_portrait->setObjectName(QString::fromLatin1(page_ids::Portrait));
    m_portrait->setGeometry(TwRect(1440, 1380, 1200, 390));
    m_landscape = new QRadioButton(QStringLiteral("横(&L)"), this);
    m_landscape->setObjectName(QString::fromLatin1(page_ids::Landscape));
    m_landscape->setGeometry(TwRect(2760, 1380, 1200, 390));
    // The group gives one signal for both buttons. A switch can fire it once per button, which
    // only makes showFit write the same labels again.
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(m_portrait);
    orientation->addButton(m_landscape);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(TwRect(120, 1920, 5520, 30));

    // This label and the next start empty; showFit fills them at the end of the constructor and
    // after every change.
    m_card = label(this, QString(), TwRect(120, 2040, 5520, 600), Qt::AlignLeft | Qt::AlignTop);
    m_card->setObjectName(QString::fromLatin1(page_ids::CardSize));
    m_card->setFont(note);
    m_fit = label(this, QString(), TwRect(120, 2640, 5520, 360));
    m_fit->setObjectName(QString::fromLatin1(page_ids::Fit));
    m_fit->setFont(note);

    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QString::fromLatin1(page_ids::Cancel));
    cancel->setGeometry(TwRect(3360, 3240, 1095, 495));
    auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QString::fromLatin1(page_ids::Ok));
    ok->setGeometry(TwRect(4560, 3240, 1095, 495));
    QPalette red = ok->palette();
    red.setColor(QPalette::ButtonText, QColor(192, 0, 0));
    ok->setPalette(red);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PdfPageSetup::accept);
    connect(cancel, &QPushButton::clicked, this, &PdfPageSetup::reject);
    setTabOrder(m_paper, m_portrait);
    setTabOrder(m_portrait, m_landscape);
    setTabOrder(m_landscape, ok);
    setTabOrder(ok, cancel);

    // The page in use; a paper from elsewhere (a print dialog) is offered too.
    const QPageLayout current = PdfPageLayout();
    for (const Paper& p : Papers) {
        const QPageSize size(p.id);
        m_paper->addItem(paperText(size, QString::fromUtf8(p.name)), int(p.id));
    }
    // Searched by id, since the visible text is composed. A paper outside the table gives -1; it
    // is then appended and selected, so accepting an untouched dialog keeps the paper in use.
    int index = m_paper->findData(int(current.pageSize().id()));
    if (index < 0) {
        m_paper->addItem(paperText(current.pageSize(), current.pageSize().name()),
                         int(current.pageSize().id()));
        index = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(index);
    (current.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // Called by hand because the signals are connected only afterwards; setting the initial paper
    // and orientation thus does not trigger it while the controls are half filled.
    showFit();
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PdfPageSetup::showFit);
    connect(orientation, &QButtonGroup::buttonToggled, this, &PdfPageSetup::showFit);

    m_paper->setFocus();
    ui::CenterWindow(this);
    ui::InstallHelpKey(this);
}

QPageLayout PdfPageSetup::chosenLayout() const {
    const auto id = static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt());
    // The id of a custom paper says nothing about its size, so that is taken from the page in use.
    // This is unambiguous because the list holds at most one custom entry, the one added from that
    // page.
    const QPageSize size = id == QPageSize::Custom ? PdfPageLayout().pageSize() : QPageSize(id);
    return QPageLayout(size,
                       m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

void PdfPageSetup::showFit() {
    // The fit test of the card's print, on the chosen page.
    const model::Settings& s = model::State().settings;
    // A default DrawingArea supplies the card's size, so the test needs no composed card.
    const DrawingArea area;
    const WideRect card =
        ComputeCardRect(area.width, area.height, s.PrintScale, s.LeftMargin, s.TopMargin);
    // Pixels become tenths of a millimetre, the unit of the card's rectangle, with 254 tenths to
    // the inch: 12000 pixels at 1200 per inch give 2540, or 254 mm. The layout has no margins, so
    // the whole page counts.
    const QRect page = chosenLayout().paintRectPixels(PdfResolution);
    const bool fits = FitCardRect(card, page.width() * 254.0 / PdfResolution,
                                  page.height() * 254.0 / PdfResolution)
                          .has_value();
    // The first arg call fills %1 to %3 together. Each later one fills the lowest number left, so
    // the top margin must come before the left one.
    m_card->setText(QStringLiteral("カードの大きさ %1×%2mm\n（印刷倍率 %3、余白 上%4mm・左%5mm）")
                        .arg(millimetres((card.right - card.left) / 10.0),
                             millimetres((card.bottom - card.top) / 10.0),
                             QString::number(s.PrintScale, 'f', 2))
                        .arg(s.TopMargin)
                        .arg(s.LeftMargin));
    m_fit->setText(fits ? QStringLiteral("この用紙に収まります。")
                        : QStringLiteral("この用紙には収まりません。"));
    QPalette pal = m_fit->palette();
    pal.setColor(QPalette::WindowText, fits ? QColor(Qt::black) : QColor(192, 0, 0));
    m_fit->setPalette(pal);
}

// The layout is read before the printer is touched, because for a custom paper it depends on the
// page in use. Margins are not passed on.
void PdfPageSetup::accept() {
    const QPageLayout chosen = chosenLayout();
    QPrinter& printer = CurrentPrinter();
    printer.setPageSize(chosen.pageSize());
    printer.setPageOrientation(chosen.orientation());
    QDialog::accept();
}

// The result of exec is not needed: accept has stored the choice by the time it returns.
void ShowPdfPageSetup(QWidget* parent) {
    PdfPageSetup dialog(parent);
    dialog.exec();
}

} // namespace mimosa::card
