#pragma once
// One print run: a single print from the entry form, or a whole batch. Cards
// saved as PDF files (no printer) and jobs that failed are told to the user
// once, when the outermost run ends. Runs nest: an inner run (each
// ComposeCard in print mode opens one) adds to the outer one.
//
//     {
//         card::PrintRun run;          // batch printing
//         for (...) card::ComposeCard(card::CardMode::Print, record);
//     }                                // one message, if any
#include <QString>
#include <QStringList>

namespace mimosa::card {

class PrintRun {
public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    static void NoteFile(const QString& path);
    static void NoteFailure(const QString& reason);
    // folder + base + ".pdf", or base + "_2" … when this run already used it.
    static QString ReserveFileName(const QString& folder, const QString& base);

    // PrinterAvailable(), asked of the spooler once per outermost run: a batch
    // does not ask again for every card.
    static bool PrinterAvailable();

    // The id of this run's last job on a queue (0: none yet): the next job is
    // looked for after it, without asking the spooler for its newest id.
    static int LastJobId(const QString& queue);
    static void NoteJobId(const QString& queue, int id);

    // What the outermost run's end will tell (for tests).
    static QStringList PendingFiles();
};

} // namespace mimosa::card
