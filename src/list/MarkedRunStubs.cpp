/*
 * Defines the export and web page runs with empty bodies.
 */
#include "list/MarkedRun.h"

namespace mimosa::list {

void ExportMarkedFile(MarkedRunHost&) {}
void WriteHtmlPages(MarkedRunHost&) {}

} // namespace mimosa::list
