#pragma once
// Installed font families as the program sees them: Japanese family names
// (IPAゴシック, not IPAGothic) whatever the user's locale, and a face named by
// either its Japanese or its Latin family name resolving to the same font.
#include <QFont>
#include <QString>
#include <QStringList>

namespace mimosa::ui {

// Every installed family, by its Japanese name where it has one, sorted as
// the system sorts family names.
QStringList InstalledFamilies();

// The family name Qt knows for a face given by any of its family names
// (case-insensitive); empty when no installed font carries it.
QString ResolveFace(const QString& face);

inline bool FaceInstalled(const QString& face) {
    return !face.trimmed().isEmpty() && !ResolveFace(face).isEmpty();
}

// The family the program draws a face with: the face itself where it is
// installed, else the metric twin of a designed face (ＭＳ ゴシック becomes
// IPAゴシック); empty when neither is installed.
QString DrawnFamily(const QString& face);

// True when the program can draw the face: it is installed, or it is a
// designed face whose metric twin is.
inline bool FaceDrawable(const QString& face) {
    return !face.trimmed().isEmpty() && !DrawnFamily(face).isEmpty();
}

// A font of that face (DrawnFamily, else the face as named), size in points,
// bold and italic.
QFont MakeFont(const QString& face, double pointSize, bool bold = false, bool italic = false);

} // namespace mimosa::ui
