#pragma once

#include <QString>

// The folder of pictures that Paste File offers first: "Library" beside the
// program, else one level up (a build folder at the top of the source
// tree), else in the source tree (sourceFolder, when not empty). When none
// exists the folder beside the program is named all the same.
QString FindLibraryFolder(const QString& programFolder, const QString& sourceFolder);
