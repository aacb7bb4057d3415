#pragma once
// Before a run over the marked properties: what was found wrong, one line
// per problem (code, name, problem), and the choice to go on anyway or go
// back. 戻る is the default button and Escape's.
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace mimosa::list {

struct ProblemRow {
    QString code;
    QString name;
    QString problem;
    bool operator==(const ProblemRow&) const = default;
};

struct ProblemReport {
    QString question;  // "このまま印刷しますか"
    QString goCaption; // "印刷する"
    std::vector<ProblemRow> rows;
};

class ProblemWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ProblemWindow(const ProblemReport& report, QWidget* parent = nullptr);

    QTreeWidget* table() const { return m_table; }
    QPushButton* goButton() const { return m_go; }
    QPushButton* backButton() const { return m_back; }

private:
    QTreeWidget* m_table = nullptr;
    QPushButton* m_go = nullptr;
    QPushButton* m_back = nullptr;
};

// True when the user chose to go on.
bool AskToGoOn(const ProblemReport& report);

// With a responder set, no window opens: the responder sees the report and
// answers (true: go on). An empty function restores the window.
using ProblemResponder = std::function<bool(const ProblemReport&)>;
void SetProblemResponder(ProblemResponder responder);

} // namespace mimosa::list
