/*
 * Lays a widget over the view's viewport that outlines a design step's rectangle and lets the
 * mouse reshape it, without touching the document until it is applied. The rectangle is kept in
 * image coordinates and mapped to the client at each paint, so scrolling and zooming need only a
 * repaint. A press fixes which edges move, each mouse move derives the rectangle from the one at
 * the press, and Apply writes the result through ChangeStep. Apply and Escape both finish in End,
 * which has the widget deleted later, so a caller should not hold a plain pointer to it.
 */
#include "view/StepRectDrag.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <array>

#include "document/VastariaDoc.h"
#include "view/VastariaView.h"

namespace {

constexpr int kHandle = 7;  // a handle's side, client pixels

}  // namespace

CStepRectDrag* CStepRectDrag::Start(CVastariaDoc& doc, CVastariaView& view, std::uint64_t id)
{
    const std::optional<std::size_t> index = doc.DesignIndexOf(id);
    if (!index)
        return nullptr;
    const CRecipeStep& step = doc.DesignSteps()[*index]->recipe;
    // A paste keeps its size, so its outline can be moved but has no handles.
    auto* drag = new CStepRectDrag(doc, view, id, step.rect, step.kind == CRecipeStep::Kind::kPaste);
    drag->show();
    // Enter and Escape reach the drag only while it has the focus.
    drag->setFocus();
    return drag;
}

CStepRectDrag::CStepRectDrag(CVastariaDoc& doc, CVastariaView& view, std::uint64_t id, const CPixelRect& rect,
                             bool keepsSize)
    : QWidget(view.viewport()), m_doc(doc), m_view(view), m_id(id), m_rect(rect), m_startRect(rect),
      m_bKeepsSize(keepsSize)
{
    setObjectName("StepRectDrag");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setGeometry(view.viewport()->rect());
    // Scrolling moves the viewport's children with it; the outline must stay
    // over the whole viewport, drawn from the new scroll position.
    view.viewport()->installEventFilter(this);
    for (QScrollBar* bar : {view.horizontalScrollBar(), view.verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            move(0, 0);
            update();
        });
    connect(&view, &CVastariaView::ZoomChanged, this, qOverload<>(&QWidget::update));
    connect(&doc, &CVastariaDoc::DesignChanged, this, [this] {
        // The step may leave the design while its outline is open, and then there is nothing left
        // to apply the rectangle to.
        if (!m_doc.DesignIndexOf(m_id))
            End();
    });
}

bool CStepRectDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view.viewport() && event->type() == QEvent::Resize)
        setGeometry(m_view.viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

int CStepRectDrag::EdgesAt(QPoint client) const
{
    const QRect box = m_view.Mapping().ImageToClient(m_rect);
    // Grown by a handle's side, so that a handle can also be caught from just outside the box.
    const QRect near = box.adjusted(-kHandle, -kHandle, kHandle, kHandle);
    if (!near.contains(client))
        return 0;
    if (m_bKeepsSize)
        return kAll;
    int edges = 0;
    // The reach is 4 client pixels to either side. Left is tested before right and top before
    // bottom, so they win in a box too small to tell them apart.
    if (std::abs(client.x() - box.left()) <= kHandle / 2 + 1)
        edges |= kLeft;
    else if (std::abs(client.x() - box.right()) <= kHandle / 2 + 1)
        edges |= kRight;
    if (std::abs(client.y() - box.top()) <= kHandle / 2 + 1)
        edges |= kTop;
    else if (std::abs(client.y() - box.bottom()) <= kHandle / 2 + 1)
        edges |= kBottom;
    // A handle is a corner or an edge's middle; elsewhere the outline moves.
    const bool corner = (edges & (kLeft | kRight)) && (edges & (kTop | kBottom));
    // In a large box with columns 100 to 199, a press on the top edge at x = 150 is near the
    // middle, 149, and moves the top; at x = 120 it moves the whole box.
    const bool middleX = std::abs(client.x() - box.center().x()) <= kHandle / 2 + 1;
    const bool middleY = std::abs(client.y() - box.center().y()) <= kHandle / 2 + 1;
    if (corner || ((edges & (kTop | kBottom)) && middleX) || ((edges & (kLeft | kRight)) && middleY))
        return edges;
    return box.contains(client) ? kAll : 0;
}

void CStepRectDrag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A one-pixel pen draws drawRect one pixel wider and higher than its rectangle, so this keeps
    // the outline within the step's own pixels.
    const QRect box = m_view.Mapping().ImageToClient(m_rect).adjusted(0, 0, -1, -1);
    // White combined by exclusive or inverts the picture's colours under the outline.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(box);
    if (m_bKeepsSize)
        return;
    painter.setPen(QPen(Qt::white, 1));
    const std::array<int, 3> xs{box.left(), box.center().x(), box.right()};
    const std::array<int, 3> ys{box.top(), box.center().y(), box.bottom()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                painter.drawRect(xs[i] - kHandle / 2, ys[j] - kHandle / 2, kHandle - 1, kHandle - 1);
}

void CStepRectDrag::mousePressEvent(QMouseEvent* event)
{
    // Any other button gives no edges, so the moves that follow only set the cursor.
    m_nEdges = event->button() == Qt::LeftButton ? EdgesAt(event->position().toPoint()) : 0;
    m_dragFrom = m_view.ClientToImage(event->position().toPoint());
    m_startRect = m_rect;
}

void CStepRectDrag::mouseMoveEvent(QMouseEvent* event)
{
    // Indexed by the edge bits from EdgesAt, so the order must follow their values. Combinations
    // that EdgesAt does not return keep the plain arrow.
    static const Qt::CursorShape shapes[16] = {
        Qt::ArrowCursor,     Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
        Qt::SizeHorCursor,   Qt::ArrowCursor,   Qt::SizeBDiagCursor, Qt::ArrowCursor,
        Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::ArrowCursor,  Qt::ArrowCursor,
        Qt::SizeFDiagCursor, Qt::ArrowCursor,   Qt::ArrowCursor,   Qt::SizeAllCursor};
    if (!m_nEdges) {
        setCursor(shapes[EdgesAt(event->position().toPoint())]);
        return;
    }
    const CPixelPoint at = m_view.ClientToImage(event->position().toPoint());
    const int dx = at.x - m_dragFrom.x, dy = at.y - m_dragFrom.y;
    CPixelRect moved = m_startRect;
    // An edge stops one pixel short of the opposite one: with left 10 and right 50, a drag of 60
    // puts left at 49, not 70.
    if (m_nEdges & kLeft)
        moved.left = std::min(moved.left + dx, moved.right - 1);
    if (m_nEdges & kRight)
        moved.right = std::max(moved.right + dx, moved.left + 1);
    if (m_nEdges & kTop)
        moved.top = std::min(moved.top + dy, moved.bottom - 1);
    if (m_nEdges & kBottom)
        moved.bottom = std::max(moved.bottom + dy, moved.top + 1);
    // All four bits are set here, so the limits above have already acted: left 10 and right 50
    // moved by 60 became 49 and 110. Starting again from the rectangle at the press keeps the
    // width of 40.
    if (m_nEdges == kAll) {
        moved = m_startRect;
        moved.Offset(dx, dy);
    }
    m_rect = moved;
    update();
}

void CStepRectDrag::mouseReleaseEvent(QMouseEvent*)
{
    m_nEdges = 0;
}

void CStepRectDrag::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Apply();
}

void CStepRectDrag::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Apply();
    else if (event->key() == Qt::Key_Escape)
        End();
    else
        QWidget::keyPressEvent(event);
}

bool CStepRectDrag::Apply()
{
    const std::optional<std::size_t> index = m_doc.DesignIndexOf(m_id);
    bool changed = false;
    // An unchanged rectangle asks for no change of the document. The index is looked up afresh, as
    // the design may have changed since Start.
    if (index && m_rect != m_doc.DesignSteps()[*index]->recipe.rect) {
        CRecipeStep step = m_doc.DesignSteps()[*index]->recipe;
        step.rect = m_rect;
        hide();  // the step renders again under no outline
        changed = m_doc.ChangeStep(m_id, step);
    }
    // The drag ends even when ChangeStep refuses the change; the caller learns of that from the
    // result.
    End();
    return changed;
}

void CStepRectDrag::End()
{
    hide();
    m_view.setFocus();
    // End is called from the widget's own event handlers, so the deletion waits until they have
    // returned.
    deleteLater();
}
