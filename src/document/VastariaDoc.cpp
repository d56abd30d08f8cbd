/*
 * Carries out the document's commands while keeping the picture, the history, the design and the
 * recipe in step with one another. A cut, clear or paste goes through RecordStep, which makes the
 * change and passes it to AddStep; Undo and Redo move the history first and let the design and the
 * recipe follow. Commands that replace the picture first ask through SaveModified, and a new
 * picture drops the steps of the old one through StartHistory.
 */
#include "document/VastariaDoc.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "dialogs/ImageSizeDlg.h"
#include "elements/Color.h"
#include "shell/AppSettings.h"
#include "shell/UserPrompts.h"

CVastariaDoc::CVastariaDoc() = default;

QString CVastariaDoc::Title() const
{
    // The flag decides, not which path is set: SetPathName turns it off but leaves
    // m_strProjectPath, so both paths may be set at once.
    if (m_bProjectTitle)
        return QFileInfo(m_strProjectPath).fileName();
    return m_strPathName.isEmpty() ? QString("Untitled") : QFileInfo(m_strPathName).fileName();
}

void CVastariaDoc::SetModifiedFlag(bool modified)
{
    // Only a real change is announced. Undo and Redo set the member directly because they emit
    // StateChanged in any case.
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit StateChanged();
}

void CVastariaDoc::SetPathName(const QString& path)
{
    // Made absolute first, since the folder kept in the settings and the path sent with
    // PathNameSet are both taken from it.
    m_strPathName = QFileInfo(path).absoluteFilePath();
    m_bProjectTitle = false;
    g_appSettings.fileFolder = QFileInfo(m_strPathName).absolutePath().toStdString();
    emit PathNameSet(m_strPathName);
    emit StateChanged();
}

void CVastariaDoc::ShowMessage(const QString& text) const
{
    ShowMessageBox(m_pWindow, text, PromptButtons::kOk, PromptIcon::kExclamation);
}

CPixelRect CVastariaDoc::ToRows(const CPixelRect& rect) const
{
    CPixelRect rows = rect;
    Image().FlipRect(rows);
    return rows;
}

CPixelRect CVastariaDoc::FromRows(const CPixelRect& rows) const
{
    // Flipping swaps the roles of top and bottom: in a picture 100 high, rows 10 to 30 become 70
    // to 90, so top stays the smaller value.
    return CPixelRect(rows.left, m_nHeight - rows.bottom, rows.right, m_nHeight - rows.top);
}

void CVastariaDoc::StartHistory()
{
    // Neither the pixels nor m_recipe are touched here; OnNewDocument sets both afterwards.
    m_picture.DiscardUndo();
    m_history.Clear();
    m_design.Clear();
    emit DesignChanged();
    // A new base needs a new number, because the index of its first step may be 0 for the old and
    // the new picture alike.
    ++m_nHistoryId;
    m_strProjectPath.clear();
    m_bProjectTitle = false;
}

void CVastariaDoc::RecordStep(CHistoryStep step, const CPixelRect& rows, const std::function<void()>& change)
{
    // The recipe form is taken now because step is moved away below. With one, Record is given the
    // change to make; without one, the change runs here and made stays null.
    std::optional<CRecipeStep> recipe = step.RecipeStep();
    std::shared_ptr<CDesignStep> made;
    if (recipe)
        made = m_design.Record(step.Name(), std::move(*recipe), Image(), rows, change);
    else
        change();
    AddStep(std::move(step), std::move(made));
}

void CVastariaDoc::AddStep(CHistoryStep step, std::shared_ptr<CDesignStep> made)
{
    // Set before each added step, so that a new limit in the Options counts from the next step on.
    m_history.SetBudget(HistoryBudget());
    if (!m_design.Add(std::move(step), {std::move(made)}, m_history, m_picture))
        ++m_nHistoryId;  // the picture changed without a record: the design starts from it
    emit DesignChanged();
    emit HistoryChanged();
    emit StateChanged();
}

std::size_t CVastariaDoc::HistoryBudget()
{
    // The cast comes before the product, so that it is computed in std::size_t rather than in the
    // setting's own type.
    return std::size_t(g_appSettings.historyMemory) * CEditHistory::kMiB;
}

CPixelRect CVastariaDoc::Undo()
{
    const CHistoryStep* step = m_history.Undo(Image());
    if (!step)
        return CPixelRect();
    // The history has already put the pixels back; the design is brought to the same point only
    // for steps that carry a change of it.
    if (const CDesignChange* change = step->DesignChange())
        m_design.Revert(*change);
    // Undoing a change of a step makes the recipe start over from the picture as it now stands;
    // for the other kinds the recipe takes its own last entry back.
    if (step->Kind() == HistoryStepKind::kChange)
        m_recipe.StartFromPicture(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    else
        m_recipe.Undone();
    emit DesignChanged();
    // The picture differs from what was last saved or opened, even when the
    // undone change came after a save.
    m_bModified = true;
    emit HistoryChanged();
    emit StateChanged();
    return FromRows(step->Region());
}

CPixelRect CVastariaDoc::Redo()
{
    // Looked up before Redo moves the history, because afterwards the picture already holds the
    // placement.
    const CHistoryStep* next = m_history.NextRedo();
    // A recipe that starts from the picture takes it as it is before the
    // placement comes back, as before any placement.
    if (next && next->Placement())
        m_recipe.BeforePlacement(Image());
    const CHistoryStep* step = m_history.Redo(Image());
    if (!step)
        return CPixelRect();
    if (const CDesignChange* change = step->DesignChange())
        m_design.Apply(*change);
    emit DesignChanged();
    // Only a placement can be added to the recipe again. A redone cut, clear or paste restarts it
    // from the picture, just as ClearRect and PasteImage do the first time.
    if (step->Placement())
        m_recipe.Add(*step->Placement());
    else
        m_recipe.StartFromPicture(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    m_bModified = true;  // as after Undo: the picture is not the saved one
    emit HistoryChanged();
    emit StateChanged();
    return FromRows(step->Region());
}

std::string CVastariaDoc::UndoName() const
{
    return m_history.CanUndo() ? m_history.NextUndo()->Name() : std::string();
}

std::string CVastariaDoc::RedoName() const
{
    return m_history.CanRedo() ? m_history.NextRedo()->Name() : std::string();
}

void CVastariaDoc::ClearRect(const CPixelRect& rect, HistoryStepKind kind)
{
    // Two forms of the rectangle are in use from here: the history step is described in image
    // coordinates, the buffer is filled by rows.
    const CPixelRect rows = ToRows(rect);
    RecordStep(CHistoryStep::Fill(kind, rect, g_appSettings.bkgndColor), rows,
               [&] { Image().FillRect(CColor(g_appSettings.bkgndColor, true).Packed(), rows); });
    // The recipe lists placements, and this change is none, so what it has gathered gives way to
    // the picture as it is now.
    m_recipe.StartFromPicture(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    SetModifiedFlag();
}

void CVastariaDoc::PasteImage(const CImageBuffer& source, const CPixelRect& rect, bool transparent,
                              std::uint32_t transparentColor, std::uint32_t tolerance)
{
    const CPixelRect rows = ToRows(rect);
    // The step and the blit get the same colour and tolerance: the step has to describe exactly
    // the pixels that are drawn here.
    RecordStep(CHistoryStep::Paste(source, rect, transparent, transparentColor, tolerance), rows,
               [&] { Image().Blit(source, rows, transparent, transparentColor, tolerance); });
    m_recipe.StartFromPicture(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    SetModifiedFlag();
}

std::vector<std::uint8_t> CVastariaDoc::CopyRectToGlobal(const CPixelRect& rect) const
{
    CPixelRect rows = rect;
    Image().FlipRect(rows);
    return Image().CopyToGlobalDIB(rows);
}

bool CVastariaDoc::SaveModified()
{
    if (!m_bModified)
        return true;
    PromptAnswer answer = ShowMessageBox(m_pWindow, QString("Save changes to %1?").arg(Title()),
                                         PromptButtons::kYesNoCancel, PromptIcon::kExclamation);
    if (answer == PromptAnswer::kCancel)
        return false;
    // No lets the caller go on but leaves the modified flag set, so backing out of the file dialog
    // afterwards still counts the picture as unsaved.
    if (answer == PromptAnswer::kNo)
        return true;
    // The title names what Yes saves.
    return m_bProjectTitle ? OnSaveProject() : OnFileSave();
}

bool CVastariaDoc::FileNew()
{
    return SaveModified() && OnNewDocument();
}

bool CVastariaDoc::FileOpen()
{
    // Asked before the file dialog; Cancel, or a save that does not succeed, ends the command with
    // the picture untouched.
    if (!SaveModified())
        return false;
    std::optional<QString> path = ChooseOpenFile(m_pWindow, StartFolder());
    return path && OnOpenDocument(*path);
}

bool CVastariaDoc::OpenDocumentFile(const QString& path)
{
    return SaveModified() && OnOpenDocument(path);
}

// A picture of the size, or false with a message and the previous picture
// kept: the size entry accepts any integers, and a picture must never be
// left without pixels.
bool CVastariaDoc::MakePicture(int width, int height)
{
    // A trial buffer finds out whether the size is possible while the present picture still
    // stands. It is freed before the real one is made, so that the two are not held together.
    CImageBuffer probe;
    if (!probe.Create(width, height)) {
        ShowMessage(QString("A picture of %1 x %2 pixels cannot be made. Width and height must be at least 1, "
                            "and the picture can hold at most %3 pixels (16384 x 16384).")
                        .arg(width)
                        .arg(height)
                        .arg(CImageBuffer::kMaxPixels));
        return false;
    }
    probe.Free();
    if (!Image().Create(width, height)) {
        ShowMessage("There is not enough memory for a picture of this size.");
        // Before the first picture both sides are 0, and the lower limit of 1 then makes the
        // fallback 1 x 1.
        Image().Create(std::max(m_nWidth, 1), std::max(m_nHeight, 1));
        emit UpdateAllViews();
        return false;
    }
    // The sides change only once the buffer exists, as FromRows and ImageRect count on them
    // matching it.
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

bool CVastariaDoc::OnNewDocument()
{
    if (m_bFirstNew) {
        if (!MakePicture(640, 480))
            return false;
        // Cleared only after success, so a failed first attempt is followed by another at 640 x
        // 480 without the dialog.
        m_bFirstNew = false;
    } else {
        CImageSizeDlg dialog(m_pWindow);
        if (dialog.exec() == QDialog::Accepted && !MakePicture(dialog.Width(), dialog.Height()))
            return false;
    }
    m_strPathName.clear();
    // Consent to a lossy format belonged to the old picture's path and must not carry over.
    m_strLossyAgreed.clear();
    m_bModified = false;
    StartHistory();  // steps of another picture have no place in this one
    // Filled directly and not through RecordStep: the blank picture is where the history begins,
    // not a step to undo.
    Image().Fill(CColor(g_appSettings.bkgndColor, true).Packed());
    m_recipe.StartBlank(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    // The signals come last, when size, pixels, history and recipe agree, since a directly
    // connected view may read the document at once.
    emit UpdateAllViews();
    emit HistoryChanged();
    emit StateChanged();
    return true;
}
