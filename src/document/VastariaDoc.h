#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "document/ProjectWriter.h"
#include "elements/Placement.h"
#include "history/Design.h"
#include "history/EditHistory.h"
#include "image/UndoableImage.h"
#include "shell/UserPrompts.h"
#include "tools/Recipe.h"

class QWidget;

// The one document of the editor: the picture, its edit history, the path
// and title, the modified flag and the format that Save writes. The main
// window reuses it for every New and Open. Rectangles are in image
// coordinates (y from the top) unless a name says otherwise.
class CVastariaDoc : public QObject {
    Q_OBJECT
public:
    CVastariaDoc();

    // The window that owns the document's dialogs and messages.
    void SetWindow(QWidget* window) { m_pWindow = window; }

    // The commands, each asking first whether to save a modified picture.
    // False when the user cancelled or the command failed.
    bool FileNew();
    bool FileOpen();
    bool OpenDocumentFile(const QString& path);
    // Save writes the type the name's extension says, and goes through Save
    // As for a name that says no type it writes. Before a lossy type (JPEG)
    // both ask, once for each path, whether to go on or save a PNG file.
    bool OnFileSave();
    bool OnFileSaveAs();
    // File > Export Recipe: asks where, then writes the recipe (and its base
    // picture beside it); false when cancelled or not written.
    bool OnExportRecipe();
    // File > Export at Size: asks for the factor (or width) and the format,
    // then where, and writes the recipe's design made again at that size
    // (vastaria-render --scale), with progress; Escape writes nothing. The
    // picture, the history and the design stay as they are. False when
    // cancelled, refused or not written.
    bool OnExportAtSize();
    // The same without the questions: factor from 1 to 16, png or a 24-bit
    // bitmap; reason says why when false (empty when cancelled).
    bool ExportAtSize(const QString& path, double factor, bool png, QString& reason);
    // File > Save Project and Save Project As: the picture's steps as a
    // project (CProjectWriter), whose path Save Project keeps for the next
    // time; saved, the document is no longer modified.
    bool OnSaveProject();
    bool OnSaveProjectAs();
    // Opens a project: its base, then each step made again as a step of the
    // history, with progress; Escape or a refused file keeps the picture
    // shown. The title shows the project's name.
    bool OnOpenProject(const QString& path);
    // A project left by an editor that ended unsaved: opened as a picture
    // that was never saved.
    bool RecoverProject(const QString& path);
    static bool IsProjectPath(const QString& path);
    const QString& ProjectPath() const { return m_strProjectPath; }
    // The files of the project at path, through writer (which may know what
    // it wrote there before), with copies of the pictures when ownCopies
    // (CProjectWriter::Prepare); false with the reason.
    bool PrepareProject(const QString& path, CProjectWriter& writer, bool ownCopies, CProjectFiles& files,
                        std::string& reason) const;
    // The steps the picture is made of.
    CProjectSteps ProjectSteps() const;
    // How the placements of an opened project are named in the history.
    void SetStepNames(std::function<std::string(int tool)> names) { m_stepName = std::move(names); }
    // "Save changes to ...?": true when the caller may go on.
    bool SaveModified();

    // The steps behind the commands, without the question.
    bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    // Writes the type the name says, or the save format for a name that
    // says none (UserPrompts.h numbers them).
    bool OnSaveDocument(const QString& path);

    // Edit > Undo and Edit > Redo: the next step's pixels go back into the
    // picture and the document is marked modified. The changed region in
    // image coordinates, empty when there was nothing to do.
    CPixelRect Undo();
    CPixelRect Redo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // The names of the steps Undo and Redo would take ("Nebula"), or empty.
    std::string UndoName() const;
    std::string RedoName() const;
    // The steps since the picture was made or opened, for reading: the
    // commands here add to it.
    const CEditHistory& History() const { return m_history; }
    // Fills rect with the background colour and marks the document modified;
    // kind says whether the step is a Cut or a Clear.
    void ClearRect(const CPixelRect& rect, HistoryStepKind kind = HistoryStepKind::kClear);
    // Copies source into rect (its size), leaving out with transparent the
    // pixels within tolerance of transparentColor (COLORREF; the tolerance
    // holds red in bits 0-7, green 8-15, blue 16-23); marks the document
    // modified.
    void PasteImage(const CImageBuffer& source, const CPixelRect& rect, bool transparent,
                    std::uint32_t transparentColor, std::uint32_t tolerance);
    // The packed 24-bit block of rect, clipped to the picture; empty when
    // nothing of rect lies inside.
    std::vector<std::uint8_t> CopyRectToGlobal(const CPixelRect& rect) const;

    // The hooks around a placement: before it changes the picture, and once
    // it has ended. Placed, it becomes a step named name (the placement's
    // undo copy, the element's backdrop, goes into it compressed) and the
    // document is marked modified. element is the tool's prototype; start is
    // the seed, or for a star field's click the generator state it found.
    void BeginPlacement();
    void EndPlacement(PlacementResult result, int tool, const CPixelRect& rect, bool continuesSequence,
                      std::int32_t start, const CDesignElement& element, const std::string& name);
    const CRecipe& Recipe() const { return m_recipe; }
    // Whether a placement or a change of a step is rendering: the picture
    // is then part way between two steps of the history, and nothing may
    // save it as a project (the render pumps the window's events, timers too).
    bool IsChanging() const { return m_nChanging > 0; }

    // The steps the picture is made of, oldest first, each under an id that
    // stays while it is changed. The three edits below render the step
    // again as changed (or leave it out) and every later step after it, each
    // with its own seed or state, with progress; each is one step of the
    // history ("Change Nebula", "Delete Star", "Hide Paste", "Show Paste").
    // False when there is no such step, or it was cancelled (Escape) or
    // failed: the picture, the design and the history are then as they were.
    const std::vector<CDesignStepPtr>& DesignSteps() const { return m_design.Steps(); }
    std::optional<std::size_t> DesignIndexOf(std::uint64_t id) const { return m_design.IndexOf(id); }
    bool ChangeStep(std::uint64_t id, const CRecipeStep& changed);
    // False for a step whose pixels, or a later step's, were let go to keep
    // within the history's memory; the three edits refuse it with a message.
    bool CanChangeStep(std::uint64_t id) const;
    static constexpr const char* kFrozenStepText =
        "This step can no longer be changed: its pixels were let go to keep the history within the memory that "
        "the History options allow.";
    bool DeleteStep(std::uint64_t id);
    bool SetStepHidden(std::uint64_t id, bool hidden);
    // The topmost visible placement or paste whose rectangle holds point
    // (image coordinates), or null.
    const CDesignStep* StepAt(CPixelPoint point) const { return m_design.StepAt(point); }

    // The picture with the live undo copy of a placement in progress.
    CUndoableImage& Picture() { return m_picture; }
    CImageBuffer& Image() { return m_picture.Image(); }
    const CImageBuffer& Image() const { return m_picture.Image(); }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    CPixelRect ImageRect() const { return CPixelRect(0, 0, m_nWidth, m_nHeight); }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);
    const QString& PathName() const { return m_strPathName; }
    // The file name of the path (or of the project, opened or saved since),
    // or "Untitled".
    QString Title() const;
    int SaveFormatIndex() const { return m_nSaveFormat; }
    // The name Save As proposes: the path, or the title cut at the first
    // character a file name cannot take here, with ".BMP".
    QString ProposedSaveName() const;
    // Where Open and Save As start: the folder of the picture, else the last
    // folder a picture was opened from or saved to, else the user's
    // pictures folder (XDG), else the home folder; never the working folder.
    QString StartFolder() const;

signals:
    // The picture was replaced (New, Open): views reset their sizes and repaint.
    void UpdateAllViews();
    // Title, modified flag or undo state changed.
    void StateChanged();
    // The history's steps or its position changed: a step was added (and
    // undone or old ones let go), Undo or Redo moved, or New or Open started
    // it afresh.
    void HistoryChanged();
    // A file was opened or saved under path: it joins the recent files.
    void PathNameSet(const QString& path);
    // The design's steps changed: a step was added, changed, deleted,
    // hidden or shown, undone or redone, or the picture was replaced.
    void DesignChanged();
    // A step was changed, deleted, hidden or shown: rect (image
    // coordinates) is to be repainted.
    void StepsRemade(const CPixelRect& rect);

private:
    bool MakePicture(int width, int height);
    // A new history for a new or opened picture.
    void StartHistory();
    // A command's change of rows (buffer rows) made by change, as a step.
    void RecordStep(CHistoryStep step, const CPixelRect& rows, const std::function<void()>& change);
    // A new step of the design and the history; null made (no memory to
    // take its pixels) loses both.
    void AddStep(CHistoryStep step, std::shared_ptr<CDesignStep> made);
    // The step with id made again as changed, or left out; verb names the
    // history step.
    bool RemakeStep(std::uint64_t id, const std::optional<CRecipeStep>& changed, const char* verb);
    // The memory the history may hold, in bytes, from the Options.
    static std::size_t HistoryBudget();
    // The rectangle in buffer rows, as the steps hold it, and back.
    CPixelRect ToRows(const CPixelRect& rect) const;
    CPixelRect FromRows(const CPixelRect& rows) const;
    bool SaveAs(const QString& proposedName, int preselected);
    int FormatFor(const QString& path) const;
    std::optional<bool> AskBeforeLossy(const QString& path);
    void SetPathName(const QString& path);
    bool SaveProject(const QString& path);
    bool LoadProject(const QString& path);
    void TakeProject(CUndoableImage& picture, CEditHistory& history, CDesign& design, CRecipe& recipe);
    void SetProjectPath(const QString& path);
    QString ProposedProjectName() const;
    void ShowMessage(const QString& text) const;

    CUndoableImage m_picture;
    CEditHistory m_history;
    CDesign m_design;
    CRecipe m_recipe;  // the placements since the picture was made, opened or last edited otherwise
    bool m_bFirstNew = true;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nSaveFormat = kSaveFormat24Bit;
    QString m_strLossyAgreed;  // the path the user agreed to save lossily
    bool m_bModified = false;
    int m_nChanging = 0;  // placements and step changes rendering
    QString m_strPathName;
    QWidget* m_pWindow = nullptr;
    QString m_strProjectPath;
    bool m_bProjectTitle = false;  // the title names the project, opened or saved last
    // Counts the bases the design started from: one for each picture made or
    // opened, and one for each change the design could not record.
    std::uint64_t m_nHistoryId = 0;
    std::function<std::string(int)> m_stepName;
};
