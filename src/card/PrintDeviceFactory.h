#pragma once
// Where PrintCard gets its printer from. By default: the current printer
// (CurrentPrinter), or, when the system has no printer or the chosen output
// is a PDF file, a PDF file per card in the export folder named after the
// card's code.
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
};

using PrintDeviceFactory = std::function<std::unique_ptr<PrintDevice>(const PrintJobInfo&)>;

void SetPrintDeviceFactory(PrintDeviceFactory factory);

// One device for one card's job.
std::unique_ptr<PrintDevice> CreatePrintDevice(const PrintJobInfo& info);

} // namespace mimosa::card
