#include "app/VastariaApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/Autosave.h"
#include "app/DataFolders.h"
#include "app/EditorCommandLine.h"
#include "app/HelpPages.h"
#include "app/LibraryFolder.h"
#include "app/MainFrame.h"
#include "app/StatusBarRenderHost.h"
#include "document/VastariaDoc.h"
#include "host/SettingsStore.h"
#include "res/AppIcon.h"
#include "res/VastariaVersion.h"
#include "settings/QtSettingsStore.h"
#include "shell/AppSettings.h"
#include "shell/EventLog.h"
#include "shell/UserPrompts.h"
#include "view/ToolTable.h"
#include "view/VastariaView.h"

namespace {

// Why the settings file at path could not be written, as far as can be told.
QString SettingsWriteReason(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("a folder is in its place");
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("its folder does not exist");
    if (file.exists() ? !file.isWritable() : !folder.isWritable())
        return QStringLiteral("it may not be written");
    return QStringLiteral("the disk refused it");
}

}  // namespace

CVastariaApp::CVastariaApp() = default;

CVastariaApp::~CVastariaApp()
{
    if (m_pSettings)
        ExitInstance();
}

int CVastariaApp::Run(int& argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vastaria");
    QApplication::setOrganizationName("Zentrik Inc.");
    QApplication::setApplicationVersion(QString::fromStdString(CVastariaVersion::Number()));
    // Ties the windows to the desktop entry that started them.
    QApplication::setDesktopFileName(VASTARIA_APP_ID);
    if (!InitInstance(application.arguments().mid(1)))
        return 1;
    int status = application.exec();
    ExitInstance();
    return status;
}

bool CVastariaApp::InitInstance(const QStringList& arguments, const QString& settingsPath)
{
    m_pSettings = settingsPath.isEmpty() ? std::make_unique<CQtSettingsStore>()
                                         : std::make_unique<CQtSettingsStore>(settingsPath);
    SetSettingsStore(m_pSettings.get());
    m_recentFiles.Load(*m_pSettings);
    g_appSettings.Load();

    m_pDoc = std::make_unique<CVastariaDoc>();
    m_pDoc->SetStepNames(ToolTitle);
    m_pFrame = std::make_unique<CMainFrame>(*m_pDoc, m_recentFiles);
    if (!m_pFrame->IsCreated()) {
        ExitInstance();
        return false;
    }
    m_pHost = std::make_unique<CStatusBarRenderHost>(*m_pFrame);
    SetRenderHost(m_pHost.get());
    m_strProgramFolder = QCoreApplication::applicationDirPath();
    FindSharedFiles();

    // Qt has taken its own options out by now; "--" may still be there.
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const std::vector<std::string> files = CEditorCommandLine::Parse(words).files;
    const QString file = files.empty() ? QString() : QString::fromStdString(files.front());
    // A file that cannot be opened has had its message; a new picture
    // follows instead of ending the program.
    if ((file.isEmpty() || !m_pDoc->OnOpenDocument(file)) && !m_pDoc->OnNewDocument()) {
        ExitInstance();
        return false;
    }
    m_pFrame->show();
    m_pFrame->FocusView();
    const QString autosaveRoot = CAutosaveStore::DefaultRoot();
    m_pAutosave = std::make_unique<CAutosave>(*m_pDoc);
    if (m_pAutosave->Open(autosaveRoot))
        m_pAutosave->OfferRecovery(autosaveRoot, m_pFrame.get());
    else
        m_pAutosave.reset();
    if (m_pSettings->WhyLeftAlone() == CQtSettingsStore::LeftAlone::kNotARegularFile)
        ShowMessageBox(m_pFrame.get(),
                       QStringLiteral("\"%1\" is not a regular file, so the settings were not read from it: "
                                      "Vastaria starts with its built-in settings.\n"
                                      "This session's changes to the settings will not be saved.")
                           .arg(QDir::toNativeSeparators(m_pSettings->FileName())));
    return true;
}

void CVastariaApp::FindSharedFiles()
{
    const QStringList data = CDataFolders::DesktopDataFolders();
    const QString source = CDataFolders::BuildTreeSource(m_strProgramFolder);
    const QStringList helpFolders = CHelpPages::Folders(m_strProgramFolder, source, data);
    const QString library = FindLibraryFolder(m_strProgramFolder, source, data);
    m_pFrame->SetHelpFolders(helpFolders);
    m_pFrame->View()->SetLibraryFolder(library);
    const QIcon icon = CAppIcon::Load(m_strProgramFolder);
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    // What Help would show, without showing it.
    const QString page = CHelpPages::Open(helpFolders, [](const QString&) { return false; }).found;
    CEventLog::Write("help " + (page.isEmpty() ? QString("none") : page).toStdString());
    CEventLog::Write("library " + library.toStdString());
}

int CVastariaApp::ExitInstance()
{
    if (!m_pSettings)
        return 0;
    if (m_pAutosave)
        m_pAutosave->Close();  // the picture was saved or given up by now
    m_pAutosave.reset();
    SetRenderHost(nullptr);
    m_pHost.reset();
    m_pFrame.reset();  // the view saves the tools' defaults as it goes
    m_pDoc.reset();
    g_appSettings.Save();
    m_recentFiles.Save(*m_pSettings);
    // The window is closed by now, the picture saved or given up by the user;
    // only this session's settings are lost, and the user should know. Of a
    // file that is no regular file the user was told at the start.
    const QString path = QDir::toNativeSeparators(m_pSettings->FileName());
    if (m_pSettings->WhyLeftAlone() == CQtSettingsStore::LeftAlone::kNotSettings)
        ShowMessageBox(nullptr, QStringLiteral("The settings were not saved to \"%1\": it is not a settings file, "
                                               "so it was left as it was.\n"
                                               "This session's changes to the settings are lost.")
                                    .arg(path));
    else if (!m_pSettings->Flush())
        ShowMessageBox(nullptr, QStringLiteral("The settings could not be saved to \"%1\": %2.\n"
                                               "This session's changes to the settings are lost.")
                                    .arg(path, SettingsWriteReason(m_pSettings->FileName())));
    SetSettingsStore(nullptr);
    m_pSettings.reset();
    return 0;
}
