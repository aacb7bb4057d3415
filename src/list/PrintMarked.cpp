#include "list/MarkedRun.h"

#include "model/AppState.h"
#include "model/Cp932Qt.h"

namespace mimosa::list {

QString ProgressText(const char* title, int number, int total, const model::BukkenRecord& r) {
    using model::cp932::toQString;
    return QString::fromUtf8(title) + QString::number(number) + QStringLiteral("/") +
           QString::number(total) + QStringLiteral("件") + QString::fromLatin1(model::ParaBreak) +
           toQString(r.Code) + QString::fromLatin1(model::NewLine) + toQString(r.BuildingName) +
           QString::fromLatin1(model::NewLine) + toQString(r.RoomNo);
}

void PrintMarked(MarkedRunHost&) {}

} // namespace mimosa::list
