/*
 * Builds the modal preview from a card surface and the problems found on it. The constructor works
 * in a fixed order: the drawing area gives the base size, problems add frames over the area and a
 * text band below it, and the window is then locked to the total size before it is centred.
 */
#include "card/PrintImageWindow.h"

#include "card/CardFont.h"
#include "card/CardLabel.h"
#include "card/DrawingAreaWidget.h"
#include "card/PrintImageWindowIds.h"
#include "ui/FontService.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace mimosa::card {

namespace {

const QColor DarkRed(192, 0, 0);

// Red frames over the elements whose printed text leaves its place; drawn
// on the screen only, above the card.
class OutlineLayer final : public QWidget {
public:
    // The frames are in the area's own coordinates, as the layer covers it exactly. The area owns
    // the layer as its Qt parent, and mouse events pass through to what lies beneath.
    OutlineLayer(QList<QRect> frames, QWidget* area) : QWidget(area), m_frames(std::move(frames)) {
        setObjectName(QString::fromLatin1(ids::Outlines));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(area->rect());
        raise();
    }
    const QList<QRect>& frames() const { return m_frames; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::NoBrush);
        for (const QRect& r : m_frames)
            p.drawRect(r);
    }

private:
    QList<QRect> m_frames;
};

} // namespace

PrintImageWindow::PrintImageWindow(const PrintImage& surface, QWidget* parent,
                                   const std::vector<CardProblem>& problems)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(ids::Window));
    setWindowTitle(QStringLiteral("印刷イメージ"));
    setModal(true);
    // Closing hides the dialog without deleting it; its lifetime stays with the creator or the
    // parent.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* area = new DrawingAreaWidget(surface, this);
    QSize client = area->size();

    if (!problems.empty()) {
        QList<QRect> frames;
        QStringList lines;
        for (const CardProblem& p : problems) {
            lines << QString::fromStdString(ProblemText(p, surface));
            // A problem tied to no element has its line of text but no frame.
            if (p.element.empty())
                continue;
            // The frame is one pixel larger on each side: a label of 100 x 20 at (50, 30) gets 102
            // x 22 at (49, 29).
            if (auto* label = area->findChild<CardLabel*>(QString::fromStdString(p.element)))
                frames << label->geometry().adjusted(-1, -1, 1, 1);
        }
        if (!frames.isEmpty())
            new OutlineLayer(frames, area);

        // The whole drawing area still shows; the problems take a band below.
        m_problems = new QLabel(lines.join(u'\n'), this);
        m_problems->setObjectName(QString::fromLatin1(ids::Problems));
        m_problems->setTextFormat(Qt::PlainText);
        m_problems->setFont(ui::MakeFont(QStringLiteral("ＭＳ ゴシック"), 10.5));
        m_problems->setContentsMargins(ui::Tw(120), ui::Tw(60), ui::Tw(120), ui::Tw(60));
        QPalette pal = m_problems->palette();
        pal.setColor(QPalette::WindowText, DarkRed);
        m_problems->setPalette(pal);
        // sizeHint depends on text, font and margins, so these are set before the height is read.
        m_problems->setGeometry(0, client.height(), client.width(),
                                m_problems->sizeHint().height());
        client.rheight() += m_problems->height();
    }
    setFixedSize(client);

    m_back = new QPushButton(QStringLiteral("戻る"), this);
    m_back->setObjectName(QString::fromLatin1(ids::Back));
    m_back->setGeometry(ui::TwRect(0, 0, 855, 495));
    // Cancels the screen's scaling of point sizes: at 144 dpi 13.5 becomes 9 points, which is 18
    // pixels, the same as 13.5 points at 96 dpi.
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    m_back->setFont(CardQFont({QStringLiteral("ＭＳ ゴシック"), 13.5 * 96.0 / dpi, false, false}));
    QPalette pal = m_back->palette();
    pal.setColor(QPalette::ButtonText, DarkRed);
    m_back->setPalette(pal);
    // Push buttons in a QDialog are autoDefault, which would let Enter press this one.
    m_back->setAutoDefault(false);
    m_back->raise();
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);

    ui::CenterWindow(this);
    ui::InstallHelpKey(this);
}

} // namespace mimosa::card
