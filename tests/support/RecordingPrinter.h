#pragma once
// While it lives, every card printed (ComposeCard in print mode, batch
// printing) goes to a RecordingDevice and is kept here, one RecordedJob per
// card, in print order.
//
//     test::RecordingPrinter printer;
//     card::ComposeCard(card::CardMode::Print, record);
//     ASSERT_EQ(printer.jobs().size(), 1u);
//     EXPECT_NE(printer.jobs()[0].findText("50,000 "), nullptr);
#include "support/RecordingDevice.h"

#include <deque>

namespace mimosa::test {

class RecordingPrinter {
public:
    explicit RecordingPrinter(RecordingOptions options = {});
    ~RecordingPrinter();
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    // Every device asked for a card, a job started or not (a refused card
    // leaves a job that never started). Devices asked for only to measure
    // are not listed.
    const std::deque<RecordedJob>& jobs() const { return m_jobs; }
    // Jobs that were opened and completed: the pages on paper.
    int pagesPrinted() const;
    // Applies to devices created from now on.
    RecordingOptions& options() { return m_options; }

private:
    RecordingOptions m_options;
    std::deque<RecordedJob> m_jobs;
    RecordedJob m_measuring;
};

} // namespace mimosa::test
