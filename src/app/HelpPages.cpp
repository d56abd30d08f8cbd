#include "app/HelpPages.h"

#include <QDir>
#include <QFileInfo>

QStringList CHelpPages::Folders(const QString& programFolder, const QString& sourceFolder)
{
    QStringList folders;
    QStringList candidates = {programFolder + "/help", programFolder + "/../help"};
    if (!sourceFolder.isEmpty())
        candidates.append(sourceFolder + "/help");
    for (const QString& folder : candidates) {
        QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        if (!folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}

CHelpPages::Outcome CHelpPages::Open(const QStringList& folders, const Opener& open)
{
    Outcome outcome;
    for (const QString& folder : folders)
        for (const char* name : {"vastariahelp.htm", "readme.rtf"}) {
            QString page = folder + '/' + name;
            if (!QFileInfo(page).isFile())
                continue;
            if (outcome.found.isEmpty())
                outcome.found = page;
            if (open(page)) {
                outcome.opened = page;
                return outcome;
            }
        }
    return outcome;
}
