#pragma once
// What CUPS itself says about a queue and its jobs. Qt hands a finished page
// to CUPS and ignores the answer, so a refused job would pass as printed;
// these checks find out instead.
#include <QString>

namespace mimosa::card {

class CupsQueue {
public:
    explicit CupsQueue(QString name);

    // Empty when the queue exists and accepts jobs; otherwise why not.
    QString refusal() const;
    // Highest job id the queue has seen (0: none or unknown).
    int lastJobId() const;
    // After a job titled title was handed over: empty when a job newer than
    // afterId with that title exists and was not aborted or cancelled;
    // otherwise why the job failed. The job's id goes to jobId when found.
    QString jobFailure(int afterId, const QString& title, int* jobId = nullptr) const;

private:
    QString m_name;
};

} // namespace mimosa::card
