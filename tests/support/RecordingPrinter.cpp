/*
 * Routes card printing into memory by registering a device factory that captures this object,
 * which is why the destructor clears it again.
 */
#include "support/RecordingPrinter.h"

#include "card/PrintDeviceFactory.h"

namespace mimosa::test {

RecordingPrinter::RecordingPrinter(RecordingOptions options) : m_options(options) {
    card::SetPrintDeviceFactory(
        [this](const card::PrintJobInfo& info) -> std::unique_ptr<card::PrintDevice> {
            if (info.measureOnly)
                return std::make_unique<RecordingDevice>(m_measuring, m_options);
            // Appending to a deque leaves references to its elements valid, so earlier devices
            // keep writing to their own job.
            RecordedJob& job = m_jobs.emplace_back();
            job.code = info.code;
            return std::make_unique<RecordingDevice>(job, m_options);
        });
}

RecordingPrinter::~RecordingPrinter() {
    card::SetPrintDeviceFactory({});
}

int RecordingPrinter::pagesPrinted() const {
    int n = 0;
    for (const RecordedJob& j : m_jobs)
        n += j.started && j.ended;
    return n;
}

} // namespace mimosa::test
