/*
 * Gathers what happens while cards print in one static RunState and settles it when the outermost
 * PrintRun is destroyed. Constructor and destructor count the nesting; in between, cards share one
 * PDF document, a cached printer check and the job ids, and leave failures, notices or a stop
 * request. The last destructor completes the document and then shows at most one message. The
 * state has no locking, so its users must stay on one thread.
 */
#include "card/PrintRun.h"

#include "card/PdfDocument.h"
#include "card/Printer.h"
#include "model/AppState.h"
#include "ui/MessageBox.h"

#include <QHash>

#include <memory>

namespace mimosa::card {

namespace {

struct RunState {
    int depth = 0;
    std::unique_ptr<PdfDocument> document;
    QStringList notices;
    QStringList failures;
    bool stopped = false;
    int printerAvailable = -1; // not asked yet
    QHash<QString, int> jobIds;
};

RunState& state() {
    static RunState s;
    return s;
}

const QString nl = QString::fromLatin1(model::NewLine);

// Completes the run's document; false when it could not be written.
bool finishDocument(RunState& s) {
    PdfDocument& doc = *s.document;
    if (doc.failed())
        return false; // told by the card that met it
    // A failure here joins the list that tellUser reads, so finishing has to come before telling.
    if (!doc.finish()) {
        s.failures.push_back(doc.failureReason());
        return false;
    }
    return true;
}

void tellUser(const RunState& s, bool saved) {
    QStringList parts = s.notices;
    if (saved) {
        // PDF output chosen in the printer setup, or no printer at all.
        const bool printer = s.printerAvailable < 0 ? PrinterAvailable() : s.printerAvailable == 1;
        const QString why = printer ? QString() : QStringLiteral("プリンタがないため、");
        const int pages = s.document->pages();
        const QString what =
            pages == 1 ? QStringLiteral("カードをPDFファイルに保存しました")
                       : QStringLiteral("%1枚のカードをPDFファイルに保存しました").arg(pages);
        parts << why + what + nl + s.document->path();
    }
    if (!s.failures.isEmpty()) {
        QString text = QStringLiteral("印刷に失敗しました");
        if (!s.failures.front().isEmpty())
            text += nl + s.failures.front();
        // Only the first reason is shown; after three failures the added line gives the count 3.
        if (s.failures.size() > 1)
            text += nl + QStringLiteral("（%1枚）").arg(s.failures.size());
        parts << text;
    }
    if (!parts.isEmpty())
        ui::ShowMessage(parts.join(QString::fromLatin1(model::ParaBreak)), ui::Buttons::Ok,
                        ui::Answer::Ok,
                        s.failures.isEmpty() ? ui::Icon::None : ui::Icon::Exclamation);
}

} // namespace

PrintRun::PrintRun() {
    ++state().depth;
}

PrintRun::~PrintRun() {
    RunState& s = state();
    if (--s.depth > 0)
        return;
    // The state is taken out and reset before the message shows, so a run begun meanwhile starts
    // afresh. Moving alone would leave plain members such as stopped and printerAvailable as they
    // were.
    RunState done = std::move(s);
    s = RunState{};
    // A document without pages is not finished, and no saved file is announced.
    const bool saved = done.document && done.document->pages() > 0 && finishDocument(done);
    tellUser(done, saved);
}

bool PrintRun::InBatch() {
    return state().depth > 1;
}

PdfDocument& PrintRun::Document(const QString& path, const QPageLayout& layout) {
    RunState& s = state();
    // Later cards get the first card's document, and their path and layout are ignored. The
    // reference is valid until the outermost run ends.
    if (!s.document)
        s.document = std::make_unique<PdfDocument>(path, layout);
    return *s.document;
}

void PrintRun::NoteFailure(const QString& reason) {
    state().failures.push_back(reason);
}

void PrintRun::AddNotice(const QString& text) {
    state().notices.push_back(text);
}

void PrintRun::Stop() {
    state().stopped = true;
}

bool PrintRun::Stopped() {
    const RunState& s = state();
    return s.stopped || (s.document && s.document->failed());
}

bool PrintRun::PrinterAvailable() {
    RunState& s = state();
    // Outside a run nothing would clear a cached answer, so none is kept.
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
    // The highest id wins: 12 followed by 9 stays 12. Outside a run the id is dropped, as it would
    // otherwise carry over into the next one.
    if (s.depth > 0)
        s.jobIds[queue] = std::max(s.jobIds.value(queue, 0), id);
}

} // namespace mimosa::card
