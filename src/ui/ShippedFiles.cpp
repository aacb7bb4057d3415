/*
 * Looks a shipped file up by name, trying AppPath first and then the candidate folders in order;
 * the first regular file wins.
 */
#include "ui/ShippedFiles.h"

#include "model/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mimosa::ui {

QStringList ShippedFolders(const QString& exeDir) {
    const QString name = QString::fromLatin1(DataFolderName);
    // cleanPath resolves the path textually, so removeDuplicates below can drop an XDG folder that
    // names the same place.
    QStringList dirs{
        exeDir, QDir::cleanPath(exeDir + QStringLiteral("/" MIMOSA_SHARE_FROM_BIN "/") + name)};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << QDir(data).filePath(name);
    dirs.removeDuplicates();
    return dirs;
}

QString ShippedFile(const QString& name) {
    // Joined without a separator, so AppPath has to end in one, as "/shop/" does.
    const QString own = QFile::decodeName(model::State().AppPath.c_str()) + name;
    if (QFileInfo(own).isFile())
        return own;
    for (const QString& dir : ShippedFolders()) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return own;
}

} // namespace mimosa::ui
