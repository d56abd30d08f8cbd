// File > Export at Size: the document's recipe made again at a larger size.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dialogs/ExportSizeDlg.h"
#include "document/VastariaDoc.h"
#include "elements/Color.h"
#include "elements/Random.h"
#include "host/MemorySettingsStore.h"
#include "host/RenderHost.h"
#include "image/GLContext.h"
#include "planets/LightSettings.h"
#include "shell/EventLog.h"
#include "shell/PictureFileWriter.h"
#include "tools/RecipePlayer.h"
#include "tools/RecipeScaler.h"

namespace {

// A replay over the built-in settings, as vastaria-render plays a recipe,
// leaves the editor's settings store, sun and random generator as it found
// them: the next placement must not notice it.
class CEditorStateKeeper {
public:
    CEditorStateKeeper() : m_store(Profile()), m_light(g_lightSettings), m_state(GetRandomSeed())
    {
        SetSettingsStore(&m_builtin);
    }
    ~CEditorStateKeeper()
    {
        SetSettingsStore(&m_store);
        g_lightSettings = m_light;
        SetRandomSeed(m_state);
    }
    CEditorStateKeeper(const CEditorStateKeeper&) = delete;
    CEditorStateKeeper& operator=(const CEditorStateKeeper&) = delete;

private:
    CSettingsStore& m_store;
    CMemorySettingsStore m_builtin;
    CLightSettings m_light;
    std::int32_t m_state;
};

// The recipe's base at the scale: a blank picture made at that size, or
// the picture it starts from (current, while no copy was taken) enlarged.
bool ScaledBase(const CRecipe& recipe, const CImageBuffer& current, const CRecipeScaler& scale, CImageBuffer& base)
{
    if (recipe.IsBlank()) {
        if (!base.Create(int(scale.Side(recipe.Width())), int(scale.Side(recipe.Height()))))
            return false;
        base.Fill(CColor(recipe.Background(), true).Packed());
        return true;
    }
    if (recipe.BaseIsCurrentPicture()) {
        CPixelRect whole(0, 0, current.Width(), current.Height());
        std::unique_ptr<CImageBuffer> copy = current.CopyRect(whole);
        if (!copy)
            return false;
        base.Swap(*copy);
    } else if (!recipe.RestoreBase(base)) {
        return false;
    }
    return scale.ScalePicture(base);
}

QString FailureText(CRecipePlayer::Result result)
{
    switch (result) {
    case CRecipePlayer::Result::kToolMissing:
        return "A tool of the design is not available in this build.";
    case CRecipePlayer::Result::kNoPlanetContext:
        return QString("Planets cannot be drawn: %1").arg(QString::fromStdString(CGLContext::LastError()));
    case CRecipePlayer::Result::kNoLight:
    case CRecipePlayer::Result::kNoPasteMemory:
        return "There is not enough memory to make the picture at this size.";
    case CRecipePlayer::Result::kNoPlanetMemory:
        return "A planet could not be drawn.";
    default:
        return {};  // done or cancelled
    }
}

}  // namespace

bool CVastariaDoc::OnExportAtSize()
{
    if (m_recipe.IsBroken()) {
        ShowMessage("The design cannot be made again at another size: there was not enough memory to keep the "
                    "picture it starts from.");
        return false;
    }
    const std::optional<CExportSizeDlg::CChoice> choice = CExportSizeDlg::Run(m_nWidth, m_nHeight, m_pWindow);
    if (!choice)
        return false;
    int chosen = choice->png ? kSaveFormatPng : kSaveFormat24Bit;
    const QString proposed = QFileInfo(ProposedSaveName()).completeBaseName() + "-" +
                             QString::number(choice->factor, 'g', 6) + "x" + (choice->png ? ".png" : ".bmp");
    const std::optional<QString> path = ChooseSaveFile(m_pWindow, StartFolder(), proposed, chosen);
    if (!path)
        return false;
    // As Save As: a name's extension wins over the entry chosen.
    const int named = CPictureFileWriter::FormatOfName(*path, chosen);
    const int format = named != 0 ? named : chosen;
    if (format != kSaveFormatPng && format != kSaveFormat24Bit && format != kSaveFormatAllFiles) {
        ShowMessage("Export at Size writes PNG files and 24-bit bitmaps.");
        return false;
    }
    QString reason;
    const bool saved = ExportAtSize(*path, choice->factor, format == kSaveFormatPng, reason);
    const std::string name = QFile::encodeName(*path).toStdString();
    CEventLog::Write((saved ? "exported " : reason.isEmpty() ? "export cancelled " : "export failed ") + name);
    if (!saved && !reason.isEmpty())
        ShowMessage(QString("%1 could not be saved.\n%2").arg(QDir::toNativeSeparators(*path), reason));
    return saved;
}

bool CVastariaDoc::ExportAtSize(const QString& path, double factor, bool png, QString& reason)
{
    reason.clear();
    const CRecipeScaler scale(factor);
    std::string tooLarge;
    if (m_recipe.IsBroken()) {
        reason = "There was not enough memory to keep the picture the design starts from.";
        return false;
    }
    if (!scale.Fits(m_recipe.Width(), m_recipe.Height(), tooLarge)) {
        reason = QString::fromStdString("The picture of " + tooLarge + ".");
        return false;
    }
    CUndoableImage picture;
    // Enlarging a large base takes seconds and shows no progress of its own.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool based = ScaledBase(m_recipe, Image(), scale, picture.Image());
    QApplication::restoreOverrideCursor();
    if (!based) {
        reason = "There is not enough memory to make the picture at this size.";
        return false;
    }
    CRecipePlayer::Result result = CRecipePlayer::Result::kDone;
    {
        CEditorStateKeeper keeper;
        CRecipePlayer player;
        if (factor != 1.0)
            player.scale.emplace(factor);
        player.stopRequested = [] { return g_bCancelRender.load(); };
        g_bCancelRender = false;  // an Escape that ended an earlier render is not for this one
        result = player.Begin();
        if (result == CRecipePlayer::Result::kDone)
            result = player.Play(m_recipe.Steps(), picture);
    }
    if (result != CRecipePlayer::Result::kDone) {
        reason = FailureText(result);
        return false;
    }
    picture.DiscardUndo();  // saving wants the memory
    std::string why;
    const std::string name = QFile::encodeName(path).toStdString();
    if (png ? picture.Image().SavePng(name, &why) : picture.Image().SaveBmp24(name, &why))
        return true;
    reason = QString::fromLocal8Bit(why.c_str());
    return false;
}
