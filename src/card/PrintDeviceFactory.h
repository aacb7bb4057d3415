#pragma once
// Where PrintCard gets its printer from. By default: the current printer
// (CurrentPrinter), or, when the system has no printer or the chosen output
// is a PDF file, the next page of the print run's PDF document: the file
// named in the print dialog, or in the export folder "<code>.pdf" for a
// single card and "<yyyymmdd>_cards.pdf" for a batch, each the next free
// variant ("_2", "_3"…) when the name is taken.
//
// Test seam: SetPrintDeviceFactory replaces that for every later print
// (ComposeCard in print mode, batch printing); an empty function restores it.
// The tests' RecordingPrinter (tests/support) does this for the span of a scope.
#include "card/PrintDevice.h"

#include <functional>
#include <memory>
#include <string>

namespace mimosa::card {

struct PrintJobInfo {
    std::string code; // the card's code, CP932 bytes as stored
    // Only to measure the page and its texts before printing: no job is
    // started on the device and no file name is taken for it.
    bool measureOnly = false;
};

using PrintDeviceFactory = std::function<std::unique_ptr<PrintDevice>(const PrintJobInfo&)>;

void SetPrintDeviceFactory(PrintDeviceFactory factory);

// One device for one card's job.
std::unique_ptr<PrintDevice> CreatePrintDevice(const PrintJobInfo& info);

} // namespace mimosa::card
