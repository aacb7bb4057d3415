/*
 * Shows the problems found before a run in a modal table and returns whether the user wants to go
 * on. AskToGoOn() is the way in: it hands the report to an installed responder if there is one,
 * and otherwise builds the window, centres it and waits for a button. The constructor puts the
 * report's texts into widgets, and the two buttons end the dialog as accepted or rejected.
 */
#include "list/ProblemWindow.h"

#include "list/ProblemWindowIds.h"

#include "model/AppState.h"
#include "ui/FontService.h"
#include "ui/Services.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mimosa::list {

namespace {

namespace ids = problem_ids;

// Returned by reference so that SetProblemResponder() can replace it. As a local static it is
// constructed on first use, whatever the order in which other statics are initialised.
ProblemResponder& responder() {
    static ProblemResponder r;
    return r;
}

} // namespace

// The font is set before any metrics are taken, because the column widths and the table's minimum
// size are measured with it.
ProblemWindow::ProblemWindow(const ProblemReport& report, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(ids::Window));
    setWindowTitle(QString::fromUtf8(model::AppTitle));
    setModal(true);
    ui::UseGreyWindow(this);
    setFont(ui::MakeFont(QStringLiteral("ＭＳ ゴシック"), 10.5));

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel(
        QStringLiteral("対象の物件に次の問題が見つかりました（%1件）").arg(report.rows.size()),
        this);
    heading->setObjectName(QString::fromLatin1(ids::Heading));

    m_table = new QTreeWidget(this);
    m_table->setObjectName(QString::fromLatin1(ids::Problems));
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setHeaderLabels(
        {QStringLiteral("コード"), QStringLiteral("物件名"), QStringLiteral("問題")});
    // The items are created without a parent and inserted in one call, after which the tree owns
    // them.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(report.rows.size()));
    for (const ProblemRow& row : report.rows)
        items << new QTreeWidgetItem(QStringList{row.code, row.name, row.problem});
    m_table->addTopLevelItems(items);
    const QFontMetrics m(font());
    // Room for a six-character code and a building name of 16 columns.
    m_table->setColumnWidth(0, m.horizontalAdvance(QStringLiteral("MMMMMMMM")));
    m_table->setColumnWidth(1, m.horizontalAdvance(QStringLiteral("サンプルマンション十一")));
    // The problem text gets whatever width the first two columns leave.
    m_table->header()->setStretchLastSection(true);
    m_table->setMinimumSize(m.horizontalAdvance(QLatin1Char('M')) * 70, m.height() * 12);

    auto* question = new QLabel(report.question, this);
    question->setObjectName(QString::fromLatin1(ids::Question));

    m_go = new QPushButton(report.goCaption, this);
    m_go->setObjectName(QString::fromLatin1(ids::Go));
    // Push buttons in a QDialog are autoDefault unless told otherwise, and a focused one would
    // then take the Enter key. With this off, Enter goes to the default button, the one that goes
    // back, even while the go button has the focus.
    m_go->setAutoDefault(false);
    m_back = new QPushButton(QStringLiteral("戻る"), this);
    m_back->setObjectName(QString::fromLatin1(ids::Back));
    m_back->setDefault(true);
    // These results are what AskToGoOn() reads. Esc also rejects a QDialog, so leaving the window
    // that way counts as not going on.
    connect(m_go, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(heading, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(question, 1);
    buttons->addWidget(m_go);
    buttons->addWidget(m_back);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    // Tab moves from the table to the go button and then to the back button, where the focus
    // starts.
    setTabOrder(m_table, m_go);
    setTabOrder(m_go, m_back);
    m_back->setFocus();
    ui::InstallHelpKey(this);
}

bool AskToGoOn(const ProblemReport& report) {
    // An installed responder decides alone, and no window is created.
    if (responder())
        return responder()(report);
    ProblemWindow window(report, QApplication::activeWindow());
    // Centred at the size its layout gives it.
    window.adjustSize();
    ui::CenterWindow(&window);
    // exec() blocks until the dialog is finished, so the window can live on the stack.
    return window.exec() == QDialog::Accepted;
}

// Passing an empty function brings the window back. The setting holds for the whole process until
// it is replaced.
void SetProblemResponder(ProblemResponder r) {
    responder() = std::move(r);
}

} // namespace mimosa::list
