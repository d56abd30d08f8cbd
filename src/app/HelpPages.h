#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Finds and opens the editor's help, in the folders CDataFolders names.
class CHelpPages {
public:
    // Hands a page to a viewer; false when it could not be shown.
    using Opener = std::function<bool(const QString& path)>;

    struct Outcome {
        QString opened;  // the page shown; empty when none was
        QString found;   // the first page that exists; empty when none does
        // The first "vastariahelp.htm" met on the way to the page opened; when
        // none was opened, the first that exists (empty when none does).
        QString html;
    };

    // The folders searched, in order and each once: the help folders of
    // CDataFolders::Candidates.
    static QStringList Folders(const QString& programFolder, const QString& sourceFolder,
                               const QStringList& dataFolders = {});
    // Folder by folder, "vastariahelp.htm", else "readme.rtf": the first
    // page that exists and that open shows.
    static Outcome Open(const QStringList& folders, const Opener& open);
};
