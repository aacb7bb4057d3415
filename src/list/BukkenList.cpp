/*
 * Builds and runs the property list window, whose sorted lines stand for records in the shared
 * array of model::State(). A row is a position in the list and a slot is an index into
 * PropertyList; the model's lines translate rows into slots. Add and edit hand a slot to the entry
 * form through CurrentIndex, read that field back to learn the outcome, then renew the line, mark
 * it and save. A batch run uses the window as its host: beginProgress, then showProgress and
 * stopRequested, and endProgress at the close.
 */
#include "list/BukkenList.h"

#include "entry/ItemInputHost.h"
#include "list/BukkenListIds.h"
#include "list/ListBox.h"
#include "list/ListModel.h"
#include "list/ListSearch.h"
#include "list/SearchDialog.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/PropertyFile.h"
#include "model/TextRules.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/SaveNow.h"
#include "ui/Services.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mimosa::list {

using ui::Tw;
using ui::TwRect;

namespace {

const QColor LightGrey(192, 192, 192);
const QColor Purple(128, 0, 128);
const QColor OrangeRed(224, 64, 0);
const QColor Blue(0, 0, 192);
const QColor ProgressGreen(0, 128, 0);

// Colours for the enabled states only, so a disabled control still greys out.
void setTextColour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    w->setPalette(p);
}

} // namespace

// The controls come first, because loadProperties adds lines to the model that buildWindow
// creates.
BukkenList::BukkenList(QWidget* parent) : QDialog(parent), m_entryForm(entry::OpenItemInput) {
    buildWindow();
    layout()->activate(); // the size with the menu bar, before centring
    ui::CenterWindow(this);
    ui::InstallHelpKey(this);
    loadProperties();
}

BukkenList::~BukkenList() = default;

void BukkenList::buildWindow() {
    setObjectName(QString::fromLatin1(ids::Window));
    setWindowTitle(QStringLiteral("物件一覧"));
    // The menu bar stands above the controls, which keep their places in an
    // area that ends with the button panel; the window grows by the menu.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(buildMenuBar());
    auto* client = m_area = new QWidget(this);
    client->setObjectName(QString::fromLatin1(ids::ListArea));
    client->setFixedSize(Tw(4815), Tw(5655));
    layout->addWidget(client);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, LightGrey);
    pal.setColor(QPalette::Button, LightGrey);
    // Disabled captions stay readable on the grey.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);

    // The face the columns were laid out for (its metric twin where it is not
    // installed).
    const QString face = QStringLiteral("ＭＳ ゴシック");
    const QFont font = ui::MakeFont(face, 13.5);

    struct OptionSpec {
        const char* caption;
        QRect rect;
        bool enabled;
    };
    const OptionSpec options[] = {
        {"売買", TwRect(120, 120, 975, 270), false},
        {"賃貸", TwRect(1200, 120, 975, 270), true},
        {"駐車場", TwRect(2280, 120, 1215, 270), false},
    };
    QList<QWidget*> tabOrder;
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(options[i].caption), client);
        option->setObjectName(QString::fromLatin1(ids::Options[i]));
        option->setGeometry(options[i].rect);
        option->setFont(ui::MakeFont(face, 9));
        option->setEnabled(options[i].enabled);
        option->setChecked(i == 1);
        tabOrder << option;
    }

    m_model = new ListModel(this);
    m_list = new ListBox(client);
    m_list->setObjectName(QString::fromLatin1(ids::List));
    m_list->setGeometry(TwRect(120, 480, 4575, 3000));
    m_list->setFont(font);
    m_list->setModel(m_model);
    tabOrder << m_list;

    m_buttonPanel = new QWidget(client);
    m_buttonPanel->setObjectName(QString::fromLatin1(ids::ButtonPanel));
    m_buttonPanel->setGeometry(TwRect(0, 3600, 4815, 2055));
    m_buttonPanel->setAutoFillBackground(true);

    // Tops in twips inside the panel: 1320 falls between the second button row, which ends at 720
    // + 495 = 1215, and the third, which starts at 1440.
    for (auto [name, y] : {std::pair{ids::TopLine, 0}, std::pair{ids::MiddleLine, 1320}}) {
        auto* line = new QFrame(m_buttonPanel);
        line->setObjectName(QString::fromLatin1(name));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        line->setGeometry(0, Tw(y), Tw(4800), 1);
        setTextColour(line, QPalette::WindowText, Qt::black);
    }

    // Each button with its action; 修正 and 削除 are kept, as a selection
    // enables them.
    struct ButtonSpec {
        const char* name;
        const char* caption;
        QRect rect;
        QColor colour;
        std::function<void()> action;
        QPushButton** kept = nullptr;
    };
    const ButtonSpec buttons[] = {
        {ids::MarkAll, "全選択", TwRect(120, 120, 1455, 495), Qt::black,
         [this] { m_model->markAll(); }},
        {ids::ClearMarks, "全解除", TwRect(1680, 120, 1455, 495), Qt::black,
         [this] { m_model->clearMarks(); }},
        {ids::InvertMarks, "反転", TwRect(3240, 120, 1455, 495), Qt::black,
         [this] { m_model->invertMarks(); }},
        {ids::Export, "外部出力", TwRect(120, 720, 1455, 495), Purple,
         [this] { ExportMarkedFile(*this); }},
        {ids::Html, "HTML作成", TwRect(1680, 720, 1455, 495), Purple,
         [this] { WriteHtmlPages(*this); }},
        {ids::PrintMarked, "一括印刷", TwRect(3240, 720, 1455, 495), Purple,
         [this] { PrintMarked(*this); }},
        {ids::Edit, "修正", TwRect(120, 1440, 975, 495), OrangeRed, [this] { editSelected(); },
         &m_editButton},
        {ids::Add, "追加", TwRect(1200, 1440, 975, 495), Blue, [this] { addProperty(); }},
        {ids::Delete, "削除", TwRect(2280, 1440, 975, 495), Blue, [this] { deleteSelected(); },
         &m_deleteButton},
        {ids::Back, "戻る", TwRect(3720, 1440, 975, 495), Qt::black,
         [this] { done(QDialog::Accepted); }},
    };
    for (const ButtonSpec& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), m_buttonPanel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.rect);
        button->setFont(font);
        // In a QDialog an auto-default button can be pressed by Enter while another control has
        // the focus; keyPressEvent decides about Enter here.
        button->setAutoDefault(false);
        setTextColour(button, QPalette::ButtonText, b.colour);
        connect(button, &QPushButton::clicked, this, b.action);
        if (b.kept)
            *b.kept = button;
        tabOrder << button;
    }
    // Has to follow the loop, which fills the two button pointers. Nothing is selected yet, so
    // both start disabled.
    setEditEnabled(false);

    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // A child of the area and not of the button panel it covers: beginProgress disables that
    // panel, and a disabled parent would take the stop button with it.
    m_progress = new QLabel(QStringLiteral("印刷中"), client);
    m_progress->setObjectName(QString::fromLatin1(ids::Progress));
    m_progress->setGeometry(TwRect(0, 3600, 4815, 2055));
    m_progress->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_progress->setLineWidth(2);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setTextFormat(Qt::PlainText); // building names are not markup
    m_progress->setFont(ui::MakeFont(face, 18));
    m_progress->setAutoFillBackground(true);
    {
        // Green in every state: the window is disabled while the panel shows.
        QPalette p = m_progress->palette();
        p.setColor(QPalette::WindowText, ProgressGreen);
        m_progress->setPalette(p);
    }
    // Below the last line of the progress text, where 戻る stands beneath.
    m_stopButton = new QPushButton(QStringLiteral("中止"), m_progress);
    m_stopButton->setObjectName(QString::fromLatin1(ids::StopRun));
    // Relative to the progress panel: left 4815 - 90 - 720 = 4005 and top 2055 - 75 - 330 = 1650,
    // which leaves 90 twips at the right and 75 at the bottom.
    m_stopButton->setGeometry(TwRect(4815 - 90 - 720, 2055 - 75 - 330, 720, 330));
    m_stopButton->setFont(ui::MakeFont(face, 9));
    m_stopButton->setAutoDefault(false);
    m_stopButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop = true; });
    m_progress->hide();
    m_progress->raise();

    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { editSelected(); });
    connect(m_list, &ListBox::openPressed, this, [this] { editSelected(); });
    connect(m_list, &ListBox::markPressed, this, [this] {
        if (const int row = selectedLine(); row >= 0)
            m_model->toggleMark(row);
    });
    connect(m_list, &ListBox::mousePressed, this, &BukkenList::onListPressed);
    // Connected after setModel, since setting a model gives the view a new selection model. The
    // handler only switches the buttons on; deleteSelected switches them off when the last line
    // has gone.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectedLine() >= 0)
            setEditEnabled(true);
    });
}

QMenuBar* BukkenList::buildMenuBar() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QString::fromLatin1(ids::MenuBar));
    auto item = [this](QMenu* menu, const QString& text, const char* name, QKeySequence key,
                       void (BukkenList::*action)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, action);
        // Shortcuts of the menu work wherever the focus is in the window.
        addAction(a);
    };
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QString::fromLatin1(ids::FileMenu));
    item(file, QStringLiteral("CSV取込(&I)…"), ids::CsvImport, {}, &BukkenList::importCsv);
    item(file, QStringLiteral("CSV書出(&E)…"), ids::CsvExport, {}, &BukkenList::exportCsv);
    QMenu* search = bar->addMenu(QStringLiteral("検索(&S)"));
    search->setObjectName(QString::fromLatin1(ids::SearchMenu));
    item(search, QStringLiteral("検索(&F)…"), ids::Find, QKeySequence(Qt::CTRL | Qt::Key_F),
         &BukkenList::openSearch);
    item(search, QStringLiteral("次を検索(&N)"), ids::FindNext, QKeySequence(Qt::Key_F3),
         &BukkenList::findAgain);
    return bar;
}

// Fills the model while the file is read: the callback gets a slot and takes the record from
// PropertyList, so a slot must be filled before it is reported.
void BukkenList::loadProperties() {
    model::AppState& st = model::State();
    m_model->beginBulkAdd();
    const std::string report = model::LoadPropertyFile([this, &st](int slot) {
        m_model->addRecord(st.PropertyList[static_cast<std::size_t>(slot)], slot);
    });
    m_model->endBulkAdd();
    // A damaged or unreadable file: what was read and where the old one is.
    if (!report.empty())
        ui::ShowMessage(QString::fromStdString(report), ui::Buttons::Ok, ui::Answer::Ok,
                        ui::Icon::Exclamation);
}

// After one successful save, further calls return true without writing. A failed save leaves
// m_unloaded false, so the call can be repeated.
bool BukkenList::unload() {
    if (m_unloaded)
        return true;
    if (!ui::SaveListNow())
        return false;
    m_unloaded = true;
    return true;
}

void BukkenList::closeEvent(QCloseEvent* event) {
    // Close events pass the event filter, so they are refused here while a run still uses this
    // window as its host.
    if (m_busy) {
        event->ignore();
        return;
    }
    unload();
    QDialog::closeEvent(event);
}

void BukkenList::keyPressEvent(QKeyEvent* event) {
    if (!ui::EnterPressesFocusedButton(this, event))
        QDialog::keyPressEvent(event);
}

int BukkenList::selectedLine() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Moves the current line and the selection together, dropping the previous selection. A changed
// selection also reaches the handler in buildWindow that enables 修正 and 削除.
void BukkenList::selectLine(int i) {
    const QModelIndex at = m_model->index(i);
    m_list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(at);
}

void BukkenList::setEditEnabled(bool on) {
    m_editButton->setEnabled(on);
    m_deleteButton->setEnabled(on);
}

// The new record goes to the slot after the last used one: with RecordCount 12 the form gets
// CurrentIndex 12. The count grows only after the form has returned a valid index, so an abandoned
// entry leaves it as it was.
void BukkenList::addProperty() {
    model::AppState& st = model::State();
    if (st.RecordCount > model::MaxRecords - 1) {
        ui::ShowMessage(QStringLiteral("物件登録数が上限の ") + QString::number(model::MaxRecords) +
                        QStringLiteral(" に達しています"));
        return;
    }
    st.CurrentIndex = st.RecordCount;
    m_entryForm(this);
    // The index was valid before the form opened; one out of range now is taken to mean that
    // nothing was stored.
    if (st.CurrentIndex < 0 || st.CurrentIndex >= model::MaxRecords)
        return;
    ++st.RecordCount;
    const int p = m_model->addRecord(st.PropertyList[static_cast<std::size_t>(st.CurrentIndex)],
                                     st.CurrentIndex);
    selectLine(p);
    m_model->markLine(p);
    setEditEnabled(true);
    ui::SaveListNow();
}

// Opens the entry form on the selected record and replaces its line afterwards, since edited
// values can change both its text and its place in the order. The row is read before the form
// opens and used after it closes, so the lines must not change in between.
void BukkenList::editSelected() {
    const int row = selectedLine();
    if (row < 0)
        return;
    model::AppState& st = model::State();
    st.CurrentIndex = m_model->lines().slot(row);
    m_entryForm(this);
    if (st.CurrentIndex < 0 || st.CurrentIndex >= model::MaxRecords)
        return;
    // Unmarked while the row number still belongs to this line; after remove the same number means
    // the following line or none.
    m_model->unmarkLine(row);
    m_model->remove(row);
    const int p = m_model->addRecord(st.PropertyList[static_cast<std::size_t>(st.CurrentIndex)],
                                     st.CurrentIndex);
    selectLine(p);
    m_model->markLine(p);
    ui::SaveListNow();
}

// Asks first, with No as the preset answer, then blanks the record's code and takes its line out.
// RecordCount stays and no record moves here, so the slots held by the other lines remain valid.
void BukkenList::deleteSelected() {
    int n = selectedLine();
    if (n < 0)
        return;
    model::AppState& st = model::State();
    st.CurrentIndex = m_model->lines().slot(n);
    model::BukkenRecord& r = st.PropertyList[static_cast<std::size_t>(st.CurrentIndex)];
    const QString question = QStringLiteral("「") + model::cp932::toQString(model::NameAndRoom(r)) +
                             QStringLiteral("」") + QString::fromLatin1(model::NewLine) +
                             QStringLiteral("を削除します");
    if (!ui::AskYesNo(question, ui::Answer::No))
        return;
    r.Code = std::string(model::CodeLength, ' ');
    m_model->unmarkLine(n);
    m_model->remove(n);
    // The selection passes to the line that followed. Of five lines, deleting row 2 selects the
    // new row 2; deleting row 4 leaves four rows, so n becomes 3; deleting a sole line gives -1.
    if (n >= m_model->rowCount())
        --n;
    if (n < 0) {
        m_list->selectionModel()->clear();
        // The selection handler never disables the buttons, so it has to be done here for an empty
        // list.
        setEditEnabled(false);
    } else {
        selectLine(n);
    }
    ui::SaveListNow();
}

void BukkenList::openSearch() {
    SearchDialog dialog(m_searchText, this);
    if (dialog.exec() != QDialog::Accepted || dialog.text().isEmpty())
        return;
    findNext(dialog.text());
}

void BukkenList::findAgain() {
    if (m_searchText.isEmpty())
        openSearch();
    else
        findNext(m_searchText);
}

bool BukkenList::findNext(const QString& text) {
    // Stored before the search, so F3 also repeats a text that was not found this time.
    m_searchText = text;
    const int at = FindLine(m_model->lines(), model::State().PropertyList, selectedLine(), text);
    if (at < 0) {
        ui::ShowMessage(QStringLiteral("見つかりません"));
        return false;
    }
    selectLine(at);
    return true;
}

// Brings the list in line with records already stored: the old lines of replaced slots go first,
// then both groups are added anew and marked. It neither saves nor touches RecordCount.
void BukkenList::showStored(const std::vector<int>& added, const std::vector<int>& replaced) {
    if (added.empty() && replaced.empty())
        return;
    const ListLines& lines = m_model->lines();
    m_model->beginBulkAdd();
    for (int slot : replaced) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.slot(i) == slot) {
                m_model->unmarkLine(i);
                m_model->remove(i);
                // Removing shifts the later rows, so the scan ends here; the next slot is searched
                // from row 0 again.
                break;
            }
        }
    }
    const model::AppState& st = model::State();
    // Each line is marked right after it is added, because the next insertion may shift the
    // returned row.
    for (const std::vector<int>* stored : {&replaced, &added})
        for (int slot : *stored)
            m_model->markLine(
                m_model->addRecord(st.PropertyList[static_cast<std::size_t>(slot)], slot));
    m_model->endBulkAdd();
    // The last one stored is selected, as after 追加.
    const int last = added.empty() ? replaced.back() : added.back();
    for (int i = 0; i < lines.size(); ++i)
        if (lines.slot(i) == last)
            selectLine(i);
    setEditEnabled(true);
}

void BukkenList::onListPressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos) {
    // A press anywhere in the mark column flips the selected line's mark,
    // below the last line too.
    if (button != Qt::LeftButton || buttons != Qt::LeftButton)
        return;
    // The mark column is the rightmost 640 twips: in a list 4575 wide it begins at about 3935.
    if (pos.x() < m_list->width() - Tw(640))
        return;
    const int row = selectedLine();
    if (row >= 0)
        m_model->toggleMark(row);
}

int BukkenList::markedCount() const {
    return m_model->lines().markedCount();
}

std::vector<int> BukkenList::markedSlotsInListOrder() const {
    return m_model->lines().markedSlots();
}

// Each call needs a matching endProgress, or the wait cursor, the disabled controls and the
// application-wide filter stay as set here. The focus is noted before anything is disabled,
// because Qt moves it away from a control that becomes disabled.
void BukkenList::beginProgress() {
    m_busy = true;
    m_stop = false;
    m_focusBeforeRun = focusWidget();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Everything but the progress panel, which stays usable for its 中止;
    // what was disabled before stays so afterwards.
    m_disabledForRun.clear();
    // The controls' area holds the panel: its other controls and the menu bar.
    QList<QWidget*> parts = m_area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    parts += findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : std::as_const(parts)) {
        // The area itself is skipped, since disabling it would disable the progress panel inside
        // it. Controls already disabled, such as 売買 and 駐車場, are not recorded, so endProgress does
        // not switch them on.
        if (w == m_progress || w == m_area || w->isWindow() || !w->isEnabled())
            continue;
        // Children follow their parent: 修正 and 削除 are disabled through the button panel and come
        // back in the state they had.
        w->setEnabled(false);
        m_disabledForRun << w;
    }
    m_progress->show();
    m_progress->raise();
    m_stopButton->setFocus();
    qApp->installEventFilter(this);
}

void BukkenList::showProgress(const QString& text) {
    m_progress->setText(ui::ShownLines(text));
    // Painted at once, because the run occupies the thread and an ordinary update would wait for
    // the next event processing.
    m_progress->repaint();
}

// Lets waiting clicks and keys be handled first, so a press of 中止 made since the last call is
// already in the result.
bool BukkenList::stopRequested() {
    // The event filter keeps every other input of the window out meanwhile,
    // so no handler of this window runs inside a run.
    QCoreApplication::processEvents();
    return m_stop;
}

bool BukkenList::stopRun() {
    if (m_busy)
        m_stop = true;
    return m_busy;
}

// Undoes beginProgress. The controls are enabled before the focus goes back, as a disabled control
// cannot take it. The list holds plain pointers, so the controls in it must live through the run;
// the focus pointer turns null if its widget is deleted.
void BukkenList::endProgress() {
    qApp->removeEventFilter(this);
    for (QWidget* w : std::as_const(m_disabledForRun))
        w->setEnabled(true);
    m_disabledForRun.clear();
    m_progress->hide();
    if (m_focusBeforeRun && m_focusBeforeRun->isEnabled())
        m_focusBeforeRun->setFocus();
    QApplication::restoreOverrideCursor();
    m_busy = false;
}

// Returning true swallows an event. During a run the input types listed are held back from this
// window's controls except 中止, while other events, such as painting, timers and closing, pass.
bool BukkenList::eventFilter(QObject* watched, QEvent* event) {
    if (!m_busy)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        break;
    default:
        return false;
    }
    // A shortcut is an object of its window, not a widget.
    QObject* owner = watched;
    // Climbs to the nearest widget; an object with none above it ends as null and its event
    // passes.
    while (owner && !owner->isWidgetType())
        owner = owner->parent();
    auto* widget = static_cast<QWidget*>(owner);
    // Other windows (a message box of the run) take their input as usual.
    if (!widget || widget->window() != this)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken here, so no shortcut of the window (F1) fires mid-run.
        event->accept();
        return true;
    }
    // Escape asks for the stop wherever the focus is in the window. Accepting the ShortcutOverride
    // above makes Qt send the key on as this KeyPress.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_stop = true;
        return true;
    }
    return widget != m_stopButton;
}

} // namespace mimosa::list
