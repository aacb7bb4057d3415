/*
 * Looks up installed font families without regard to letter case and builds QFont objects from
 * them; each lookup asks the font database anew.
 */
#include "app/FontService.h"

#include <QFontDatabase>

namespace mimosa::app {

QStringList InstalledFamilies() {
    return QFontDatabase::families();
}

QString ResolveFace(const QString& face) {
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
        if (f.compare(face, Qt::CaseInsensitive) == 0)
            return f;
    return QString();
}

QFont MakeFont(const QString& face, double pointSize, bool bold, bool italic) {
    QString family = ResolveFace(face);
    // A face that is not installed is passed on as given, and Qt picks a substitute.
    QFont font(family.isEmpty() ? face : family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace mimosa::app
