#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Finds and opens the editor's help. The program may run installed (help/
// beside it), from a build folder at the top of the source tree (help/ one
// level up) or from a build folder anywhere else (the source tree's help/,
// whose place the build passes in).
class CHelpPages {
public:
    // Hands a page to a viewer; false when it could not be shown.
    using Opener = std::function<bool(const QString& path)>;

    struct Outcome {
        QString opened;  // the page shown; empty when none was
        QString found;   // the first page that exists; empty when none does
    };

    // The folders searched, in order and each once: <program>/help,
    // <program>/../help and, unless sourceFolder is empty, <source>/help.
    static QStringList Folders(const QString& programFolder, const QString& sourceFolder);
    // Folder by folder, "vastariahelp.htm", else "readme.rtf": the first
    // page that exists and that open shows.
    static Outcome Open(const QStringList& folders, const Opener& open);
};
