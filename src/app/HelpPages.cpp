/*
 * Tries the help pages folder by folder with the opener it is given, and records what it met on
 * the way, so that the caller can tell a missing page from one that could not be shown.
 */
#include "app/HelpPages.h"

#include "app/DataFolders.h"

#include <QFileInfo>

namespace {
constexpr const char* kHtmlPage = "vastariahelp.htm";
}

QStringList CHelpPages::Folders(const QString& programFolder, const QString& sourceFolder,
                                const QStringList& dataFolders)
{
    return CDataFolders::Candidates(programFolder, sourceFolder, "help", dataFolders);
}

CHelpPages::Outcome CHelpPages::Open(const QStringList& folders, const Opener& open)
{
    Outcome outcome;
    for (const QString& folder : folders)
        for (const char* name : {kHtmlPage, "readme.rtf"}) {
            QString page = folder + '/' + name;
            if (!QFileInfo(page).isFile())
                continue;
            if (outcome.found.isEmpty())
                outcome.found = page;
            // Noted before the attempt to open, so the HTML page is still known when the opener
            // refuses it and a readme is shown instead.
            if (outcome.html.isEmpty() && QString(name) == kHtmlPage)
                outcome.html = page;
            if (open(page)) {
                outcome.opened = page;
                return outcome;
            }
        }
    return outcome;
}
