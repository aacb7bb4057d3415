/*
 * Asks CUPS about one queue by name and puts failures into sentences for the user. For jobFailure
 * to tell a new job from an older one with the same title, lastJobId has to be read before the job
 * is handed over and passed in as afterId. Nothing is remembered between calls, and each call
 * releases what CUPS allocated for it.
 */
#include "card/CupsQueue.h"

#include <cups/cups.h>

#include <cstring>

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
    // A queue that does not report the option counts as accepting. The sentence is built before
    // the destination is freed, because accepting points into it.
    if (accepting && QByteArray(accepting) == "false")
        reason = QStringLiteral("プリンタ「%1」が印刷を受け付けていません").arg(m_name);
    cupsFreeDests(1, dest);
    return reason;
}

int CupsQueue::lastJobId() const {
    const QByteArray name = m_name.toUtf8();
    cups_job_t* jobs = nullptr;
    // A failed query returns a negative count, so the loop is skipped and the result stays 0.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < n; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return last;
}

QString CupsQueue::jobFailure(int afterId, const QString& title, int* jobId) const {
    const QByteArray wanted = title.toUtf8();
    // Only the jobs after afterId: the queue's whole history (hundreds of
    // finished jobs) would cost a long answer for every card. A spooler that
    // ignores first-job-id sends them all; the id test below still holds.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", m_name.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    // With afterId 41 the answer starts at job 42.
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", afterId + 1);
    static const char* const wantedAttributes[] = {"job-id", "job-name", "job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  wantedAttributes);
    // cupsDoRequest frees the request itself, so only the response is deleted below.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");

    // Stands unless a matching job turns up, so a null response also ends in this message.
    QString failure = QStringLiteral("印刷ジョブがプリンタ「%1」に届きませんでした").arg(m_name);
    int id = 0;
    const char* name = nullptr;
    int state = 0;
    bool found = false;
    // One job after another, each a group of attributes; a null attribute or
    // a group separator ends one.
    auto endOfJob = [&] {
        // The first match decides; later jobs with the same title are ignored.
        if (!found && id > afterId && name && wanted == name) {
            found = true;
            if (jobId)
                *jobId = id;
            // Any other state, including a job still waiting or printing, counts as success.
            if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED)
                failure =
                    QStringLiteral("印刷ジョブが中止されました（プリンタ「%1」）").arg(m_name);
            else
                failure.clear();
        }
        // Reset so that a job lacking an attribute does not inherit the previous job's value.
        id = 0;
        name = nullptr;
        state = 0;
    };
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a;
         a = ippNextAttribute(response)) {
        const char* attr = ippGetName(a);
        if (!attr) {
            endOfJob();
            continue;
        }
        if (ippGetGroupTag(a) != IPP_TAG_JOB)
            continue;
        if (!std::strcmp(attr, "job-id") && ippGetValueTag(a) == IPP_TAG_INTEGER)
            id = ippGetInteger(a, 0);
        else if (!std::strcmp(attr, "job-name"))
            name = ippGetString(a, 0, nullptr);
        else if (!std::strcmp(attr, "job-state") && ippGetValueTag(a) == IPP_TAG_ENUM)
            state = ippGetInteger(a, 0);
    }
    // No separator follows the last job, so it is closed here. This must precede ippDelete, since
    // name points into the response.
    endOfJob();
    ippDelete(response);
    return failure;
}

} // namespace mimosa::card
