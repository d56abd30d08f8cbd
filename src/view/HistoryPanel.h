#pragma once

#include <QDockWidget>
#include <QList>
#include <QPointer>
#include <cstdint>
#include <optional>

#include "view/StepRectDrag.h"

class CHistoryListModel;
class CVastariaDoc;
class CVastariaView;
class QAction;
class QListView;
class QMenu;
class QModelIndex;

// View > History: the steps of the picture's history, one row each, newest
// last, the current one marked and the undone ones greyed. A click on a row,
// or Enter on the row that Up and Down selected, moves Undo and Redo to it;
// the view repaints once, when the move has ended. The rows follow every
// change of the history.
//
// The row commands act on the design step the chosen row stands for while
// that step is in the design and the row is not undone: Change... opens the
// step's dialog (a placement's own, a paste's, cut's or clear's rectangle),
// Move/Resize drags its rectangle on the picture, Delete (also the Delete key) leaves it out, Hide keeps it without drawing
// it. Each is one step of the history. A double click on a row is Change...
// and first takes back the move its click made, so that the steps after the
// row are not lost to the change. The right button shows the commands.
class CHistoryPanel : public QDockWidget {
    Q_OBJECT
public:
    CHistoryPanel(CVastariaDoc& doc, CVastariaView& view, QWidget* parent = nullptr);

    QListView* List() const { return m_pList; }
    CHistoryListModel* Model() const { return m_pModel; }
    // Moves the history to the picture of row (row r: after r steps); false
    // when Escape stopped a long move.
    bool MoveTo(int row);

    // Change..., Move/Resize, Delete and Hide (checked while the step is
    // hidden), in that order; for the menus.
    QList<QAction*> RowActions() const { return {m_pChange, m_pMoveResize, m_pDelete, m_pHide}; }
    QMenu* RowMenu() const { return m_pRowMenu; }
    // The design step row stands for while it can be acted on, else none.
    std::optional<std::uint64_t> StepOfRow(int row) const;
    // The commands on the chosen row; false when nothing changed.
    bool ChangeRow();
    // The chosen row's step's rectangle to drag on the picture, or null.
    CStepRectDrag* MoveResizeRow();
    CStepRectDrag* RectDrag() const { return m_pRectDrag; }
    bool DeleteRow();
    bool SetRowHidden(bool hidden);

private:
    void Refresh();
    void OnRowChosen(const QModelIndex& index);
    void OnRowClicked(const QModelIndex& index);
    void CreateRowCommands();
    // Enables the commands for the chosen row and says why where a step is
    // frozen.
    void UpdateRowCommands();
    std::optional<std::uint64_t> ChosenStep() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CVastariaDoc& m_doc;
    CVastariaView& m_view;
    CHistoryListModel* m_pModel;
    QListView* m_pList;
    QAction* m_pChange = nullptr;
    QAction* m_pMoveResize = nullptr;
    QAction* m_pDelete = nullptr;
    QAction* m_pHide = nullptr;
    QMenu* m_pRowMenu = nullptr;
    QPointer<CStepRectDrag> m_pRectDrag;  // ends itself
    bool m_bMoving = false;  // the rows wait for the end of a move
    // Where the last click moved the history from, for a double click to
    // take back; the release after a double click is no click.
    std::optional<std::size_t> m_clickedFrom;
    bool m_bSwallowRelease = false;
};
