#include "app/LibraryFolder.h"

#include <QDir>
#include <QFileInfo>

QString FindLibraryFolder(const QString& programFolder, const QString& sourceFolder)
{
    QStringList candidates = {programFolder + "/Library", programFolder + "/../Library"};
    if (!sourceFolder.isEmpty())
        candidates.append(sourceFolder + "/Library");
    for (const QString& folder : candidates)
        if (QFileInfo(folder).isDir())
            return QDir::cleanPath(QDir(folder).absolutePath());
    return QDir::cleanPath(programFolder + "/Library");
}
