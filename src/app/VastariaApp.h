#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "app/RecentFileList.h"

class CAutosave;
class CMainFrame;
class CQtSettingsStore;
class CStatusBarRenderHost;
class CVastariaDoc;

// The application: starts the editor, owns the settings store, the document
// and the main window for the whole run, and writes the settings back at
// exit. Nothing is written to the settings store before ExitInstance.
class CVastariaApp {
public:
    CVastariaApp();
    ~CVastariaApp();

    // Runs the editor with a QApplication of its own: InitInstance, the
    // event loop, ExitInstance. Returns the exit status.
    int Run(int& argc, char** argv);

    // Needs a QApplication. arguments are the command line without the
    // program name: the first file CEditorCommandLine finds there is opened
    // (as a desktop entry passes one), else a new picture is made.
    // Then the sessions that editors which ended left behind are offered
    // for recovery.
    // settingsPath names an INI file to use instead of the user's own.
    bool InitInstance(const QStringList& arguments, const QString& settingsPath = QString());
    // Closes the window (the view saves every tool's defaults), writes the
    // application settings and the recent files, and flushes the store.
    int ExitInstance();

    CMainFrame* MainFrame() const { return m_pFrame.get(); }
    CVastariaDoc& Document() const { return *m_pDoc; }
    CStatusBarRenderHost* RenderHost() const { return m_pHost.get(); }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    // The folder of the executable, without a trailing '/'.
    const QString& ProgramFolder() const { return m_strProgramFolder; }
    // This editor's autosave; null when its session could not be made.
    CAutosave* Autosave() const { return m_pAutosave.get(); }

private:
    // Gives the window its help folders, the view its Library and the
    // application its icon, from the build tree or the installed place.
    void FindSharedFiles();

    std::unique_ptr<CQtSettingsStore> m_pSettings;
    CRecentFileList m_recentFiles;
    std::unique_ptr<CVastariaDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CStatusBarRenderHost> m_pHost;
    std::unique_ptr<CAutosave> m_pAutosave;
    QString m_strProgramFolder;
};
