#pragma once

#include <QString>
#include <QStringList>

// Where the editor looks for a folder of its shared files (the help, the
// Library of pictures). The program may run from a build folder at the top
// of the source tree or anywhere else, or installed under a prefix
// (<prefix>/bin beside <prefix>/share/vastaria) or by the desktop's data
// folders ($XDG_DATA_DIRS).
class CDataFolders {
public:
    // The folders named name, in order and each once, cleaned and absolute:
    // <program>/name, <program>/../name, <program>/../share/vastaria/name,
    // <source>/name unless sourceFolder is empty, then <d>/vastaria/name for
    // each d of dataFolders.
    static QStringList Candidates(const QString& programFolder, const QString& sourceFolder, const QString& name,
                                  const QStringList& dataFolders = {});
    // The desktop's data folders, the user's first ($XDG_DATA_HOME, then
    // $XDG_DATA_DIRS, or their defaults).
    static QStringList DesktopDataFolders();
    // The source tree of the build tree that holds programFolder (the
    // Vastaria_SOURCE_DIR of the nearest CMakeCache.txt in it or above it),
    // or empty for a program that runs from anywhere else, such as an
    // installed one: the program carries no path of the machine it was
    // built on.
    static QString BuildTreeSource(const QString& programFolder);
};
