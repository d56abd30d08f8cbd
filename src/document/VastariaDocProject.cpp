// The document as a project: File > Save Project writes its design as a
// recipe, and opening a recipe makes the picture, its design and its
// history again.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/ProjectPlayer.h"
#include "document/ProjectReader.h"
#include "document/ProjectWriter.h"
#include "document/VastariaDoc.h"
#include "shell/AppSettings.h"
#include "shell/EventLog.h"
#include "shell/UserPrompts.h"
#include "tools/ToolSet.h"

// Saves the design as a project and builds a document back from one. Saving prepares the files and
// then writes them; success alone sets the project path and clears the modified flag. LoadProject
// plays the steps into local objects and hands them to TakeProject together, so a refused or
// cancelled open leaves the shown document alone. OnOpenProject then adopts the path, while
// RecoverProject marks the document modified instead.
bool CVastariaDoc::IsProjectPath(const QString& path)
{
    return path.endsWith(".vrecipe", Qt::CaseInsensitive);
}

CProjectSteps CVastariaDoc::ProjectSteps() const
{
    return CProjectWriter::StepsOf(m_design);
}

bool CVastariaDoc::PrepareProject(const QString& path, CProjectWriter& writer, bool ownCopies,
                                  CProjectFiles& files, std::string& reason) const
{
    return writer.Prepare(m_design, m_nHistoryId, Image(), g_appSettings.bkgndColor,
                          QFile::encodeName(path).toStdString(), ownCopies, files, reason);
}

// A known project path is proposed as it is. Otherwise the name follows the picture's:
// /pics/sky.v2.png gives /pics/sky.v2.vrecipe, as only the last extension is dropped, and a
// document without a path gives Untitled.vrecipe with no folder.
QString CVastariaDoc::ProposedProjectName() const
{
    if (!m_strProjectPath.isEmpty())
        return m_strProjectPath;
    const QString base = m_strPathName.isEmpty() ? QString("Untitled") : QFileInfo(m_strPathName).completeBaseName();
    const QString folder = m_strPathName.isEmpty() ? QString() : QFileInfo(m_strPathName).absolutePath() + "/";
    return folder + base + ".vrecipe";
}

bool CVastariaDoc::OnSaveProject()
{
    return m_strProjectPath.isEmpty() ? OnSaveProjectAs() : SaveProject(m_strProjectPath);
}

bool CVastariaDoc::OnSaveProjectAs()
{
    std::optional<QString> path = ChooseRecipeFile(m_pWindow, ProposedProjectName(), "Save Project");
    // No path chosen returns false without reaching SaveProject, so nothing is logged or shown.
    return path && SaveProject(*path);
}

bool CVastariaDoc::SaveProject(const QString& path)
{
    CProjectWriter writer;
    CProjectFiles files;
    std::string reason;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Nothing is written when the preparation fails; reason then comes from that step, otherwise
    // from the write.
    const bool saved = PrepareProject(path, writer, false, files, reason) && files.Write(reason);
    QApplication::restoreOverrideCursor();
    const std::string name = QFile::encodeName(path).toStdString();
    CEventLog::Write((saved ? "project saved " : "project save failed ") + name);
    if (!saved) {
        ShowMessage(QString("%1 could not be saved.\n%2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(reason.c_str())));
        return false;
    }
    SetProjectPath(path);
    SetModifiedFlag(false);  // the project keeps every step and pixel
    return true;
}

void CVastariaDoc::SetProjectPath(const QString& path)
{
    // Kept absolute, so that a later save reaches the same file even if the working directory has
    // changed. Its folder is also remembered in the settings, where StartFolder looks when the
    // picture has no path.
    m_strProjectPath = QFileInfo(path).absoluteFilePath();
    m_bProjectTitle = true;
    g_appSettings.fileFolder = QFileInfo(m_strProjectPath).absolutePath().toStdString();
    emit PathNameSet(m_strProjectPath);
    emit StateChanged();
}

bool CVastariaDoc::OnOpenProject(const QString& path)
{
    if (!LoadProject(path))
        return false;
    SetProjectPath(path);
    return true;
}

bool CVastariaDoc::LoadProject(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    // Returns false itself, so that each failing branch can log, tell the user and leave in one
    // statement.
    auto refuse = [&](const std::string& why) {
        CEventLog::Write("project open failed " + name);
        ShowMessage(QString("%1 could not be opened.\n%2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(why.c_str())));
        return false;
    };
    CProject project;
    std::string error;
    if (!CProjectReader::Read(name, g_appSettings.bkgndColor, project, error))
        return refuse(error);

    // Made beside the picture shown, which stays until every step is made.
    CUndoableImage picture;
    // From here the base belongs to picture, which is why the sizes below are read from it and not
    // from project.base.
    picture.Image().Swap(project.base);
    CRecipe recipe;
    if (project.blank)
        recipe.StartBlank(picture.Image().Width(), picture.Image().Height(), project.background);
    else
        recipe.StartFromPicture(picture.Image().Width(), picture.Image().Height(), project.background);
    // Must come before Play, while the picture still shows the bare base that the recipe starts
    // from.
    recipe.BeforePlacement(picture.Image());
    CEditHistory history;
    history.SetBudget(HistoryBudget());
    CDesign design;
    std::vector<CRecipeStep> recorded;
    // The tool's own name serves as the step name when no m_stepName is set.
    CProjectPlayer player(m_stepName ? m_stepName : [](int tool) { return std::string(ToolName(tool)); });
    switch (player.Play(project, picture, history, design, recorded)) {
    case CRecipePlayer::Result::kDone:
        break;
    // Cancelling is logged but shows no message, unlike the refusals.
    case CRecipePlayer::Result::kCancelled:
        CEventLog::Write("project open cancelled " + name);
        return false;
    case CRecipePlayer::Result::kToolMissing:
        return refuse("line " + std::to_string(player.FailedLine()) + ": the tool is not available in this build");
    // Takes every other result, such as kNoLight or kNoPasteMemory, and names the line at which
    // the player stopped.
    default:
        return refuse("line " + std::to_string(player.FailedLine()) + ": the step could not be drawn");
    }

    for (CRecipeStep& step : recorded)
        recipe.Add(std::move(step));
    TakeProject(picture, history, design, recipe);
    CEventLog::Write("project opened " + name);
    return true;
}

// The picture made from a project, with its history, design and recipe,
// replaces the one shown.
void CVastariaDoc::TakeProject(CUndoableImage& picture, CEditHistory& history, CDesign& design, CRecipe& recipe)
{
    picture.DiscardUndo();
    // Comes before the assignments below, so that the loaded history, design and recipe are what
    // remains.
    StartHistory();
    Image().Swap(picture.Image());
    m_history = std::move(history);
    m_design = std::move(design);
    m_recipe = std::move(recipe);
    m_nWidth = Image().Width();
    m_nHeight = Image().Height();
    // With no picture path the next OnFileSave asks for a name instead of overwriting the picture
    // opened earlier, and with no agreed path a lossy type is asked about again.
    m_strPathName.clear();
    m_strLossyAgreed.clear();
    m_bModified = false;
    // Sent once all members are replaced, so that a directly connected slot never sees the new
    // picture with the old design or size.
    emit DesignChanged();
    emit UpdateAllViews();
    emit StateChanged();
}

bool CVastariaDoc::RecoverProject(const QString& path)
{
    // The session folder goes once recovered: the picture is the user's
    // again, saved nowhere.
    if (!LoadProject(path))
        return false;
    // Has to follow LoadProject, because TakeProject clears the flag.
    SetModifiedFlag(true);
    return true;
}
