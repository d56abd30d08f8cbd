/*
 * Picks the first candidate that is a directory. The fallback is the first candidate again, which
 * the loop has already found not to be one, so callers cannot rely on its existence.
 */
#include "app/LibraryFolder.h"

#include <QDir>
#include <QFileInfo>

#include "app/DataFolders.h"

QString FindLibraryFolder(const QString& programFolder, const QString& sourceFolder, const QStringList& dataFolders)
{
    for (const QString& folder : CDataFolders::Candidates(programFolder, sourceFolder, "Library", dataFolders))
        if (QFileInfo(folder).isDir())
            return folder;
    return QDir::cleanPath(programFolder + "/Library");
}
