#include "view/HistoryPanel.h"

#include <QListView>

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
    connect(&m_doc, &CVastariaDoc::HistoryChanged, this, [this] {
        if (!m_bMoving)
            Refresh();
    });
    // A click moves at once; Enter (activated) moves to the row that Up and
    // Down chose.
    connect(m_pList, &QAbstractItemView::clicked, this, &CHistoryPanel::OnRowChosen);
    connect(m_pList, &QAbstractItemView::activated, this, &CHistoryPanel::OnRowChosen);
    Refresh();
}

void CHistoryPanel::Refresh()
{
    m_pModel->Refresh();
    const QModelIndex current = m_pModel->index(m_pModel->CurrentRow());
    m_pList->setCurrentIndex(current);
    m_pList->scrollTo(current);
}

void CHistoryPanel::OnRowChosen(const QModelIndex& index)
{
    if (index.isValid())
        MoveTo(index.row());
}

bool CHistoryPanel::MoveTo(int row)
{
    if (row < 0 || m_bMoving || std::size_t(row) == m_doc.History().Position())
        return true;
    const bool hadFocus = m_pList->hasFocus();
    CHistoryMove move(m_doc);
    m_bMoving = true;
    const bool reached = move.MoveTo(std::size_t(row));
    m_bMoving = false;
    m_view.InvalidateImageRect(move.Changed());
    Refresh();
    if (hadFocus)
        m_pList->setFocus();  // a long move's end gives the focus to the view
    return reached;
}
