#include "app/DataFolders.h"

#include <QDir>
#include <QStandardPaths>

QStringList CDataFolders::Candidates(const QString& programFolder, const QString& sourceFolder, const QString& name,
                                     const QStringList& dataFolders)
{
    QStringList candidates = {programFolder + '/' + name, programFolder + "/../" + name,
                              programFolder + "/../share/vastaria/" + name};
    if (!sourceFolder.isEmpty())
        candidates.append(sourceFolder + '/' + name);
    for (const QString& data : dataFolders)
        candidates.append(data + "/vastaria/" + name);
    QStringList folders;
    for (const QString& folder : candidates) {
        QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        if (!folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}

QStringList CDataFolders::DesktopDataFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}
