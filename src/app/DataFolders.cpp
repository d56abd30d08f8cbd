/*
 * Lists the folders where shared files may lie, without checking that they exist, and finds a
 * build's source tree from CMake's cache. The order of the list is the order in which callers
 * search.
 */
#include "app/DataFolders.h"

#include <QDir>
#include <QFile>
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
        // Different candidates can clean to one path: with the program in /v/build and the source
        // in /v, both <program>/../help and <source>/help give /v/help, which keeps its first
        // place.
        if (!folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}

QStringList CDataFolders::DesktopDataFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}

QString CDataFolders::BuildTreeSource(const QString& programFolder)
{
    static const QByteArray kKey = "Vastaria_SOURCE_DIR:STATIC=";
    QDir folder(QDir::cleanPath(QDir(programFolder).absolutePath()));
    do {
        QFile cache(folder.filePath("CMakeCache.txt"));
        // In a do-while loop, continue goes to the condition, so a folder without a readable cache
        // leads on to its parent. At the root cdUp fails and the search ends.
        if (!cache.open(QIODevice::ReadOnly))
            continue;
        // The nearest cache is the build tree's, be it Vastaria's or another's.
        while (!cache.atEnd()) {
            const QByteArray line = cache.readLine(4096).trimmed();
            if (line.startsWith(kKey))
                return QString::fromLocal8Bit(line.mid(kKey.size()));
        }
        return QString();
    } while (folder.cdUp());
    return QString();
}
