// The document's recipe: recording placements and File > Export Recipe.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/VastariaDoc.h"
#include "planets/LightSettings.h"
#include "shell/EventLog.h"
#include "shell/UserPrompts.h"
#include "tools/RecipeWriter.h"

// Records finished placements in the recipe, the design and the history, and exports the recipe to
// a file. BeginPlacement must run before anything is drawn, as it shows the recipe the picture
// beforehand, and each call needs its EndPlacement, also when nothing was placed, to lower
// m_nChanging again. Exporting leaves the modified flag and the document's paths as they are.
void CVastariaDoc::BeginPlacement()
{
    ++m_nChanging;
    m_recipe.BeforePlacement(Image());
}

void CVastariaDoc::EndPlacement(PlacementResult result, int tool, const CPixelRect& rect, bool continuesSequence,
                                std::int32_t start, const CDesignElement& element, const std::string& name)
{
    --m_nChanging;
    if (result != PlacementResult::kPlaced)
        return;
    // The settings are gathered only now, so element and the light settings must still be those
    // the placement was drawn with.
    CRecipeStep placement{.tool = tool,
                          .rect = rect,
                          .continuesSequence = continuesSequence,
                          .start = start,
                          .settings = CRecipe::SettingsOf(tool, element, g_lightSettings)};
    m_recipe.Add(placement);
    m_bModified = true;
    std::shared_ptr<CDesignStep> made = m_design.RecordPlacement(name, placement, m_picture);
    // The recipe and the design have used the placement by now, so the history entry can take it
    // over; it must stay last.
    AddStep(CHistoryStep::Placement(name, std::move(placement)), std::move(made));
}

bool CVastariaDoc::OnExportRecipe()
{
    const QString base = m_strPathName.isEmpty() ? QString("Untitled") : QFileInfo(m_strPathName).completeBaseName();
    const QString folder = m_strPathName.isEmpty() ? QString() : QFileInfo(m_strPathName).absolutePath() + "/";
    std::optional<QString> path = ChooseRecipeFile(m_pWindow, folder + base + ".vrecipe");
    if (!path)
        return false;
    const std::string name = QFile::encodeName(*path).toStdString();
    std::string reason;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = CRecipeWriter::Export(m_recipe, Image(), name, reason);
    QApplication::restoreOverrideCursor();
    CEventLog::Write((saved ? "recipe saved " : "recipe save failed ") + name);
    if (!saved)
        ShowMessage(QString("%1 could not be saved.\n%2")
                        .arg(QDir::toNativeSeparators(*path), QString::fromLocal8Bit(reason.c_str())));
    return saved;
}
