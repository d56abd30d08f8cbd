/*
 * Keeps the list of history rows in step with the document and turns clicks, keys and menu
 * commands on a row into moves of the history or edits of the design step behind it. Moves go
 * through MoveTo, which refreshes the rows once at its end; edits start from ChosenStep, which
 * gives nothing for a row that cannot be acted on. The event filter joins the two: a click leaves
 * behind where it moved from, and a double click returns there before it opens the change.
 */
#include "view/HistoryPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>

#include "dialogs/StepRectDlg.h"
#include "document/VastariaDoc.h"
#include "view/HistoryListModel.h"
#include "view/HistoryMove.h"
#include "view/HistoryRowDelegate.h"
#include "view/VastariaView.h"

CHistoryPanel::CHistoryPanel(CVastariaDoc& doc, CVastariaView& view, QWidget* parent)
    : QDockWidget("History", parent),
      m_doc(doc),
      m_view(view),
      m_pModel(new CHistoryListModel(doc, this)),
      m_pList(new QListView(this))
{
    setObjectName("HistoryPanel");
    m_pList->setModel(m_pModel);
    m_pList->setItemDelegate(new CHistoryRowDelegate(m_pList));
    m_pList->setUniformItemSizes(true);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setFocusPolicy(Qt::StrongFocus);
    setWidget(m_pList);
    setFocusProxy(m_pList);
    // A change signalled while MoveTo runs is passed over here, because MoveTo calls Refresh
    // itself afterwards.
    connect(&m_doc, &CVastariaDoc::HistoryChanged, this, [this] {
        if (!m_bMoving)
            Refresh();
    });
    // A click moves at once; Enter (activated) moves to the row that Up and
    // Down chose.
    connect(m_pList, &QAbstractItemView::clicked, this, &CHistoryPanel::OnRowClicked);
    connect(m_pList, &QAbstractItemView::activated, this, &CHistoryPanel::OnRowChosen);
    // The actions must exist before Refresh, which ends in UpdateRowCommands and would otherwise
    // work on null pointers.
    CreateRowCommands();
    Refresh();
}

void CHistoryPanel::CreateRowCommands()
{
    m_pChange = new QAction("&Change...", this);
    m_pMoveResize = new QAction("&Move/Resize", this);
    m_pDelete = new QAction("&Delete", this);
    m_pHide = new QAction("&Hide", this);
    m_pHide->setCheckable(true);
    connect(m_pChange, &QAction::triggered, this, &CHistoryPanel::ChangeRow);
    connect(m_pMoveResize, &QAction::triggered, this, &CHistoryPanel::MoveResizeRow);
    connect(m_pDelete, &QAction::triggered, this, &CHistoryPanel::DeleteRow);
    // Connected to triggered, which setChecked does not emit, so UpdateRowCommands can set the
    // check mark without hiding or showing the step.
    connect(m_pHide, &QAction::triggered, this, &CHistoryPanel::SetRowHidden);
    m_pRowMenu = new QMenu(this);
    m_pRowMenu->addActions(RowActions());
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The row under the pointer is chosen before the menu opens, since the commands work from
        // the list's current index; below the last row the earlier choice stands.
        const QModelIndex index = m_pList->indexAt(at);
        if (index.isValid())
            m_pList->setCurrentIndex(index);
        m_pRowMenu->exec(m_pList->viewport()->mapToGlobal(at));
    });
    // setModel gives the list its selection model, so this connection has to come after it.
    connect(m_pList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CHistoryPanel::UpdateRowCommands);
    connect(&m_doc, &CVastariaDoc::DesignChanged, this, &CHistoryPanel::UpdateRowCommands);
    // Keys arrive at the list itself and mouse events at its viewport, so the filter watches both.
    m_pList->installEventFilter(this);
    m_pList->viewport()->installEventFilter(this);
}

std::optional<std::uint64_t> CHistoryPanel::StepOfRow(int row) const
{
    const std::optional<std::uint64_t> id = m_pModel->DesignStepOf(row);
    // With the current row at 3, row 4 is undone and gives none, while row 3 still passes if its
    // step is in the design.
    if (!id || row > m_pModel->CurrentRow() || !m_doc.DesignIndexOf(*id))
        return std::nullopt;
    return id;
}

std::optional<std::uint64_t> CHistoryPanel::ChosenStep() const
{
    const QModelIndex chosen = m_pList->currentIndex();
    return chosen.isValid() ? StepOfRow(chosen.row()) : std::nullopt;
}

void CHistoryPanel::UpdateRowCommands()
{
    const std::optional<std::uint64_t> id = ChosenStep();
    // The document refuses every edit of a frozen step; the commands say so
    // before they are chosen.
    const bool frozen = id && !m_doc.CanChangeStep(*id);
    const QString reason = frozen ? QString(CVastariaDoc::kFrozenStepText) : QString();
    for (auto [action, tip] : {std::pair{m_pChange, "Change the settings or the rectangle of the row's step"},
                               std::pair{m_pMoveResize, "Drag the rectangle of the row's step on the picture; "
                                                        "Enter makes it the step's, Escape leaves it"},
                               std::pair{m_pDelete, "Leave the row's step out of the picture"},
                               std::pair{m_pHide, "Keep the row's step but do not draw it"}}) {
        action->setEnabled(id && !frozen);
        action->setStatusTip(frozen ? reason : QString(tip));
    }
    // The index is used without a test because ChosenStep gives only ids that DesignIndexOf finds.
    m_pHide->setChecked(id && m_doc.DesignSteps()[*m_doc.DesignIndexOf(*id)]->recipe.hidden);
}

bool CHistoryPanel::ChangeRow()
{
    const std::optional<std::uint64_t> id = ChosenStep();
    if (!id)
        return false;
    const CDesignStep& step = *m_doc.DesignSteps()[*m_doc.DesignIndexOf(*id)];
    // A placement is handed to the view; for the other kinds only the rectangle is asked for, and
    // the rest of the recipe stays as it was.
    if (step.recipe.kind == CRecipeStep::Kind::kPlace)
        return m_view.ChangePlacement(*id);
    CRecipeStep changed = step.recipe;  // a copy: the step goes with the change
    const std::optional<CPixelRect> rect =
        CStepRectDlg::Run(QString::fromStdString("Change " + step.name), changed.rect,
                          changed.kind == CRecipeStep::Kind::kPaste, window());
    if (!rect)
        return false;
    changed.rect = *rect;
    return m_doc.ChangeStep(*id, changed);
}

CStepRectDrag* CHistoryPanel::MoveResizeRow()
{
    const std::optional<std::uint64_t> id = ChosenStep();
    if (!id)
        return nullptr;
    // The pointer is null once an earlier drag has deleted itself; one still open goes without
    // applying its rectangle.
    delete m_pRectDrag;  // one at a time
    m_pRectDrag = CStepRectDrag::Start(m_doc, m_view, *id);
    return m_pRectDrag;
}

bool CHistoryPanel::DeleteRow()
{
    const std::optional<std::uint64_t> id = ChosenStep();
    return id && m_doc.DeleteStep(*id);
}

bool CHistoryPanel::SetRowHidden(bool hidden)
{
    const std::optional<std::uint64_t> id = ChosenStep();
    const bool changed = id && m_doc.SetStepHidden(*id, hidden);
    UpdateRowCommands();  // a refused Hide unchecks itself again
    return changed;
}

bool CHistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the bare key deletes, and it is consumed even when the row has no step to delete.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            DeleteRow();
            return true;
        }
    }
    if (watched != m_pList->viewport())
        return QDockWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QModelIndex index = m_pList->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid()) {
            // Kept as a number, since MoveTo refreshes the model and a QModelIndex is not meant to
            // be held across such changes.
            const int row = index.row();
            // Say the click on row 3 moved the history from 8 to 3. This returns it to 8, so rows
            // 4 to 8 are done again; row 3 must then be chosen anew, because the Refresh in MoveTo
            // chose row 8.
            if (m_clickedFrom)
                MoveTo(int(*m_clickedFrom));
            m_clickedFrom.reset();
            m_pList->setCurrentIndex(m_pModel->index(row));
            ChangeRow();
        }
        // Passed on to the list, the release could count as another click and move the history to
        // the row after all.
        m_bSwallowRelease = true;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_bSwallowRelease) {
        m_bSwallowRelease = false;
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void CHistoryPanel::Refresh()
{
    m_pModel->Refresh();
    const QModelIndex current = m_pModel->index(m_pModel->CurrentRow());
    // The choice follows the history's position, so a row picked with Up or Down is given up at
    // each refresh.
    m_pList->setCurrentIndex(current);
    m_pList->scrollTo(current);
    // Called directly as well, because currentChanged stays silent when the row is the same but
    // its step is another.
    UpdateRowCommands();
}

void CHistoryPanel::OnRowClicked(const QModelIndex& index)
{
    const std::size_t from = m_doc.History().Position();
    OnRowChosen(index);
    // A click that moved nothing clears the value, so a double click does not go back to where an
    // older click began.
    m_clickedFrom = m_doc.History().Position() != from ? std::optional<std::size_t>(from) : std::nullopt;
}

void CHistoryPanel::OnRowChosen(const QModelIndex& index)
{
    if (index.isValid())
        MoveTo(index.row());
}

bool CHistoryPanel::MoveTo(int row)
{
    // A long move pumps messages, so a second request can arrive before the first has ended; it is
    // ignored and answered with true.
    if (row < 0 || m_bMoving || std::size_t(row) == m_doc.History().Position())
        return true;
    const bool hadFocus = m_pList->hasFocus();
    CHistoryMove move(m_doc);
    m_bMoving = true;
    const bool reached = move.MoveTo(std::size_t(row));
    m_bMoving = false;
    // Done for a cancelled move too, since Changed also covers the steps that were taken back.
    m_view.InvalidateImageRect(move.Changed());
    Refresh();
    if (hadFocus)
        m_pList->setFocus();  // a long move's end gives the focus to the view
    return reached;
}
