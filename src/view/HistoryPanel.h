#pragma once

#include <QDockWidget>

class CHistoryListModel;
class CVastariaDoc;
class CVastariaView;
class QListView;
class QModelIndex;

// View > History: the steps of the picture's history, one row each, newest
// last, the current one marked and the undone ones greyed. A click on a row,
// or Enter on the row that Up and Down selected, moves Undo and Redo to it;
// the view repaints once, when the move has ended. The rows follow every
// change of the history.
class CHistoryPanel : public QDockWidget {
    Q_OBJECT
public:
    CHistoryPanel(CVastariaDoc& doc, CVastariaView& view, QWidget* parent = nullptr);

    QListView* List() const { return m_pList; }
    CHistoryListModel* Model() const { return m_pModel; }
    // Moves the history to the picture of row (row r: after r steps); false
    // when Escape stopped a long move.
    bool MoveTo(int row);

private:
    void Refresh();
    void OnRowChosen(const QModelIndex& index);

    CVastariaDoc& m_doc;
    CVastariaView& m_view;
    CHistoryListModel* m_pModel;
    QListView* m_pList;
    bool m_bMoving = false;  // the rows wait for the end of a move
};
