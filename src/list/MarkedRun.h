#pragma once
// What batch printing, the export file and the web pages need of the list
// window: the marked slots in list order and the progress display.
#include "model/BukkenRecord.h"

#include <QString>

#include <functional>
#include <vector>

namespace mimosa::list {

class MarkedRunHost {
public:
    virtual ~MarkedRunHost() = default;
    virtual int markedCount() const = 0;
    // PropertyList slots of the marked lines, first line first.
    virtual std::vector<int> markedSlotsInListOrder() const = 0;
    // Hourglass, progress panel over the buttons, window disabled.
    virtual void beginProgress() = 0;
    // Sets the panel text (ProgressText) and redraws it at once.
    virtual void showProgress(const QString& text) = 0;
    // Window enabled, panel hidden, normal pointer.
    virtual void endProgress() = 0;
    // Between two records of a run: lets the user's 中止 through (nothing
    // else) and tells whether it came. The run then starts no further record.
    virtual bool stopRequested() = 0;
};

// The progress display for as long as it lives: begun at once, ended however
// the run leaves.
class ProgressScope {
public:
    explicit ProgressScope(MarkedRunHost& host) : m_host(host) { m_host.beginProgress(); }
    ~ProgressScope() { m_host.endProgress(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    MarkedRunHost& m_host;
};

inline const char* PrintingTitle = "《印刷中》";
inline const char* OutputTitle = "《出力中》";

// title + n + "/" + total + "件" + CR CR LF + code + CR LF + name + CR LF + room
QString ProgressText(const char* title, int number, int total, const model::BukkenRecord& r);

// What the message after a stopped run says: "<total>件のうち<done>件…".
QString DoneOfTotal(int done, int total);

// The loop of a run, inside its progress display: the marked records in
// list order, each after its progress text (title, running number, total).
// 中止 is asked for before each; once it has come, no further record starts.
// each returns false when the run cannot go on (it ends there, that record
// done). Slots outside the list are passed over.
struct RunCount {
    int done = 0;
    bool stopped = false; // by 中止
};
RunCount ForEachMarked(MarkedRunHost& host, const char* title, const std::vector<int>& marked,
                       const std::function<bool(int slot, const model::BukkenRecord&)>& each);

// The runs behind "一括印刷", "外部出力" and "HTML作成". Each checks the
// marked properties first (Preflight.h) and can be stopped between records.
void PrintMarked(MarkedRunHost& host);
void ExportMarkedFile(MarkedRunHost& host);
void WriteHtmlPages(MarkedRunHost& host);

} // namespace mimosa::list
