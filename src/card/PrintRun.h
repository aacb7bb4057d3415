#pragma once
// One print run: a single print from the entry form, or a whole batch. Runs
// nest: an inner run (each ComposeCard in print mode opens one) belongs to
// the outer one, and everything below happens once, when the outermost run
// ends.
//
// - Without a printer (or with PDF output chosen) the run's cards are the
//   pages of one PDF document (PdfDocument), in print order. It is completed
//   and named when the run ends, however early that is, and the user is told
//   where it went.
// - The run ends with one closing message: what its caller adds (a stopped
//   batch says so), where the PDF document went, and the jobs that failed.
// - A refusal every later card would meet the same way (the card does not fit
//   the paper, temp.bmp cannot be written, the printer or the file cannot be
//   opened or written) stops the run: a batch asks Stopped() after each card.
//
//     {
//         card::PrintRun run;          // batch printing
//         for (...) {
//             card::ComposeCard(card::CardMode::Print, record);
//             if (card::PrintRun::Stopped()) break;
//         }
//     }                                // the document named, one message
#include <QString>

class QPageLayout;

namespace mimosa::card {

class PdfDocument;

class PrintRun {
public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // True inside a run that holds more than one card's own run: the card is
    // one of a batch.
    static bool InBatch();

    // The run's PDF document, made by the first card that asks: it will be
    // named path (or its next free variant) and its pages laid out as given.
    static PdfDocument& Document(const QString& path, const QPageLayout& layout);

    static void NoteFailure(const QString& reason);
    // A paragraph for the head of the closing message.
    static void AddNotice(const QString& text);
    // Ends the run: later cards are not printed.
    static void Stop();
    // True when the run was stopped, or its document could not be written.
    static bool Stopped();

    // PrinterAvailable(), asked of the spooler once per outermost run: a batch
    // does not ask again for every card.
    static bool PrinterAvailable();

    // The id of this run's last job on a queue (0: none yet): the next job is
    // looked for after it, without asking the spooler for its newest id.
    static int LastJobId(const QString& queue);
    static void NoteJobId(const QString& queue, int id);
};

} // namespace mimosa::card
