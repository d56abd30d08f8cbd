#pragma once

#include <QString>
#include <QStringList>

// The folder of pictures that Paste File offers first: the first "Library"
// of CDataFolders::Candidates that exists. When none exists the folder
// beside the program is named all the same.
QString FindLibraryFolder(const QString& programFolder, const QString& sourceFolder,
                          const QStringList& dataFolders = {});
