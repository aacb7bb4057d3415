#include "card/PrintRun.h"

#include "card/Printer.h"
#include "model/AppState.h"
#include "ui/MessageBox.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace mimosa::card {

namespace {

struct RunState {
    int depth = 0;
    QStringList files;
    QStringList failures;
    QSet<QString> names;
    int printerAvailable = -1; // not asked yet
    QHash<QString, int> jobIds;
};

RunState& state() {
    static RunState s;
    return s;
}

const QString nl = QString::fromLatin1(model::NewLine);

void tellUser(const RunState& s) {
    if (!s.files.isEmpty()) {
        // PDF output chosen in the printer setup, or no printer at all.
        const bool printer = s.printerAvailable < 0 ? PrinterAvailable() : s.printerAvailable == 1;
        const QString why = printer ? QString() : QStringLiteral("プリンタがないため、");
        QString text;
        if (s.files.size() == 1)
            text = why + QStringLiteral("カードをPDFファイルに保存しました") + nl + s.files.front();
        else
            text = why +
                   QStringLiteral("%1枚のカードをPDFファイルに保存しました").arg(s.files.size()) +
                   nl + QFileInfo(s.files.front()).absolutePath();
        ui::ShowMessage(text);
    }
    if (!s.failures.isEmpty()) {
        QString text = QStringLiteral("印刷に失敗しました");
        if (!s.failures.front().isEmpty())
            text += nl + s.failures.front();
        if (s.failures.size() > 1)
            text += nl + QStringLiteral("（%1枚）").arg(s.failures.size());
        ui::ShowMessage(text, ui::Buttons::Ok, ui::Answer::Ok, ui::Icon::Exclamation);
    }
}

} // namespace

PrintRun::PrintRun() {
    ++state().depth;
}

PrintRun::~PrintRun() {
    RunState& s = state();
    if (--s.depth > 0)
        return;
    const RunState done = std::move(s);
    s = RunState{};
    tellUser(done);
}

void PrintRun::NoteFile(const QString& path) {
    state().files.push_back(path);
}

void PrintRun::NoteFailure(const QString& reason) {
    state().failures.push_back(reason);
}

QString PrintRun::ReserveFileName(const QString& folder, const QString& base) {
    RunState& s = state();
    QString name = base;
    for (int n = 2; s.names.contains(name); ++n)
        name = base + QStringLiteral("_%1").arg(n);
    s.names.insert(name);
    return folder + name + QStringLiteral(".pdf");
}

bool PrintRun::PrinterAvailable() {
    RunState& s = state();
    if (s.depth == 0)
        return card::PrinterAvailable();
    if (s.printerAvailable < 0)
        s.printerAvailable = card::PrinterAvailable() ? 1 : 0;
    return s.printerAvailable == 1;
}

int PrintRun::LastJobId(const QString& queue) {
    return state().jobIds.value(queue, 0);
}

void PrintRun::NoteJobId(const QString& queue, int id) {
    RunState& s = state();
    if (s.depth > 0)
        s.jobIds[queue] = std::max(s.jobIds.value(queue, 0), id);
}

QStringList PrintRun::PendingFiles() {
    return state().files;
}

} // namespace mimosa::card
