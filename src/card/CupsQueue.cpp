#include "card/CupsQueue.h"

#include <cups/cups.h>

namespace mimosa::card {

CupsQueue::CupsQueue(QString name) : m_name(std::move(name)) {}

QString CupsQueue::refusal() const {
    const QByteArray name = m_name.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QStringLiteral("プリンタ「%1」が見つかりません").arg(m_name);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    QString reason;
    if (accepting && QByteArray(accepting) == "false")
        reason = QStringLiteral("プリンタ「%1」が印刷を受け付けていません").arg(m_name);
    cupsFreeDests(1, dest);
    return reason;
}

int CupsQueue::lastJobId() const {
    const QByteArray name = m_name.toUtf8();
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < n; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return last;
}

QString CupsQueue::jobFailure(int afterId, const QString& title) const {
    const QByteArray name = m_name.toUtf8();
    const QByteArray wanted = title.toUtf8();
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    QString failure = QStringLiteral("印刷ジョブがプリンタ「%1」に届きませんでした").arg(m_name);
    for (int i = 0; i < n; ++i) {
        const cups_job_t& job = jobs[i];
        if (job.id <= afterId || !job.title || wanted != job.title)
            continue;
        if (job.state == IPP_JSTATE_ABORTED || job.state == IPP_JSTATE_CANCELED)
            failure = QStringLiteral("印刷ジョブが中止されました（プリンタ「%1」）").arg(m_name);
        else
            failure.clear();
        break;
    }
    cupsFreeJobs(n, jobs);
    return failure;
}

} // namespace mimosa::card
