#pragma once
// The list window "物件一覧": every stored property as one sorted line with its
// mark; add, edit and delete through the entry form; marks; and the runs over
// the marked properties (batch print, export file, web pages).
#include "list/MarkedRun.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace mimosa::list {

class ListBox;
class ListModel;

class BukkenList : public QDialog, public MarkedRunHost {
    Q_OBJECT
public:
    // Builds the window hidden and loads the property file into it.
    explicit BukkenList(QWidget* parent = nullptr);
    ~BukkenList() override;

    // Saves the property file (ui::SaveListNow); false when it could not be
    // written, in which case the window stays loaded.
    bool unload();
    bool isUnloaded() const { return m_unloaded; }

    const ListModel& lines() const { return *m_model; }
    int selectedLine() const;

    // The entry form that add and edit open (entry::OpenItemInput unless set).
    using EntryForm = std::function<void(QWidget* parent)>;
    void setEntryForm(EntryForm open) { m_entryForm = std::move(open); }

    // The operations behind the buttons, for the window and its tests. Each
    // change is saved (ui::SaveListNow) before the window takes input again.
    void addProperty();
    void editSelected();
    void deleteSelected();

    // 検索: the dialog, then the next line holding its text; F3 repeats the
    // last search (or opens the dialog when there was none).
    void openSearch();
    void findAgain();
    // Selects and shows the next line after the selected one (wrapping) that
    // holds text; "見つかりません" when none does. F3 repeats it.
    bool findNext(const QString& text);

    // CSV書出 and CSV取込 (CsvRuns.cpp); the ＯＫ of an import is saved at
    // once, as every change of the list is.
    void exportCsv();
    void importCsv();

    // MarkedRunHost
    int markedCount() const override;
    std::vector<int> markedSlotsInListOrder() const override;
    void beginProgress() override;
    void showProgress(const QString& text) override;
    void endProgress() override;
    bool stopRequested() override;

    // What 中止 does, for an end of the program that comes during a run:
    // the run stops before its next record. False when no run is going.
    bool stopRun();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter presses a focused button; in the list it opens the selected line.
    void keyPressEvent(QKeyEvent* event) override;
    // During a run only the progress panel's 中止 and Escape reach the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QMenuBar* buildMenuBar();
    // Lines for properties just stored in these slots: a replaced one leaves
    // its old line; each is marked, as an added or edited property is.
    void showStored(const std::vector<int>& added, const std::vector<int>& replaced);
    void loadProperties();
    void selectLine(int i);
    void setEditEnabled(bool on);
    void onListPressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);

    EntryForm m_entryForm;
    ListModel* m_model = nullptr;
    QWidget* m_area = nullptr; // the controls, below the menu bar
    ListBox* m_list = nullptr;
    QWidget* m_buttonPanel = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPointer<QWidget> m_focusBeforeRun;
    QList<QWidget*> m_disabledForRun;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QString m_searchText;
    bool m_unloaded = false;
    bool m_busy = false;
    bool m_stop = false;
};

} // namespace mimosa::list
