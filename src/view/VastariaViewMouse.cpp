// The view's mouse and key protocol: dragging, the rubber band, automatic
// scrolling and placement.
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "document/VastariaDoc.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "host/RenderHost.h"
#include "shell/AppSettings.h"
#include "shell/EventLog.h"
#include "view/ToolDialogs.h"
#include "view/ToolTable.h"
#include "view/VastariaView.h"
#include "view/ViewOutlinePainter.h"

namespace {

// "place 4 100,80,260,220 seed 0": the tool, the rectangle in image
// coordinates and the seed the generator started from ("state" for the star
// field, which continues the generator from that state); "cancel" when Escape
// stopped the render and the picture was put back.
void LogPlacement(PlacementResult result, int tool, const CPixelRect& rect, const std::string& start)
{
    if (result == PlacementResult::kNothing)
        return;
    CEventLog::Write(std::string(result == PlacementResult::kPlaced ? "place " : "cancel ") +
                     std::to_string(tool) + ' ' + std::to_string(rect.left) + ',' + std::to_string(rect.top) +
                     ',' + std::to_string(rect.right) + ',' + std::to_string(rect.bottom) + start);
}

}  // namespace

void CVastariaView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bPasteMode) {
        CommitPaste(event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::LeftButton) {
        OnLButtonDown(event->position().toPoint());
    } else if (event->button() == Qt::RightButton && m_pContextMenu && !m_bDragging && !m_bPasteMode) {
        m_pContextMenu->popup(viewport()->mapToGlobal(event->position().toPoint()));
    }
}

void CVastariaView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
}

void CVastariaView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void CVastariaView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_nCurrentTool == kToolSelect && !m_bPasteMode && !m_bDragging) {
        ChangePlacementAt(ClientToImage(event->position().toPoint()));
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CVastariaView::ChangePlacementAt(CPixelPoint image)
{
    if (const CDesignStep* step = m_doc.StepAt(image))
        ChangePlacement(step->id);
}

bool CVastariaView::ChangePlacement(std::uint64_t id)
{
    const std::optional<std::size_t> index = m_doc.DesignIndexOf(id);
    if (!index || m_doc.DesignSteps()[*index]->recipe.kind != CRecipeStep::Kind::kPlace)
        return false;
    // A copy: the step may go while the dialog runs (a History panel's command).
    const CRecipeStep placement = m_doc.DesignSteps()[*index]->recipe;
    if (!m_doc.CanChangeStep(id))
        return m_doc.ChangeStep(id, placement);  // refuses, saying why
    std::optional<CRecipeStep> changed = RunChangeDialog(placement, window());
    return changed && m_doc.ChangeStep(id, *changed);
}

void CVastariaView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        g_bCancelRender = true;
    QAbstractScrollArea::keyPressEvent(event);
}

void CVastariaView::OnLButtonDown(QPoint client)
{
    if (m_bDragging)
        return;
    CDesignElement* tool = Tool(m_nCurrentTool);
    if (tool->ClearsSelection())
        SetSelection(CPixelRect());
    if (m_nCurrentTool == kToolStarField) {
        StarFieldClick();
        return;
    }
    m_bDragging = true;
    m_dragPoints.assign(1, ClientToImage(client));
    m_outlineRegion = QRegion();
}

void CVastariaView::StarFieldClick()
{
    CDesignElement& tool = *Tool(kToolStarField);
    CPixelRect rect = GetEditRect();
    if (g_pToolDialog)
        CopyFromDialog(g_pToolDialog, tool);
    // The star field sets no seed: it continues the generator's sequence,
    // whose state is logged so that the stars can be made again.
    const std::int32_t state = GetRandomSeed();
    m_doc.BeginPlacement();
    PlacementOutcome outcome = RenderIntoRect(m_doc.Picture(), tool, rect);
    m_doc.EndPlacement(outcome.result, kToolStarField, rect, true, state, tool, ToolTitle(kToolStarField));
    LogPlacement(outcome.result, kToolStarField, rect, " state " + std::to_string(state));
    InvalidateImageRect(outcome.changed);
}

void CVastariaView::OnMouseMove(QPoint client)
{
    CPixelPoint image = ClientToImage(client);
    // Enlarged, a move past the edge may stay on one picture pixel; the
    // view must still scroll.
    bool scrolling = (m_bDragging || m_bPasteMode) && m_dZoom > 1 && !viewport()->rect().contains(client);
    if (m_bMousePositionKnown && image == m_lastMousePos && !scrolling)
        return;
    m_lastMousePos = image;
    m_bMousePositionKnown = true;
    if (m_bDragging)
        m_dragRect = MoveRubberBand();
    else if (m_bPasteMode)
        MovePasteOutline(image);
    emit StatusChanged();
    if (m_bDragging || m_bPasteMode)
        AutoScroll(client, image);
}

// Scrolls toward the mouse while it moves outside the client area during a
// drag or a paste; a mouse held still outside does not scroll further. The
// scroll position counts client pixels, so the picture moves by as much as
// the mouse went past the edge at every zoom; the tests against the
// picture's edges are made in picture pixels.
void CVastariaView::AutoScroll(QPoint client, CPixelPoint image)
{
    const CViewMapping mapping = Mapping();
    const QSize content = ContentSize(), page = viewport()->size();
    if (!(page.width() < content.width() - 1 || page.height() < content.height() - 1) ||
        viewport()->rect().contains(client))
        return;
    // last: where the picture's last column (row) begins.
    auto axis = [](int scroll, int clientPos, int imagePos, int size, int last, int pageSize) {
        if (clientPos < 0)
            return imagePos < 0 ? 0 : scroll + clientPos;
        if (imagePos > size - 1)
            return last;
        if (clientPos - pageSize > 0)
            return scroll + (clientPos - pageSize);
        return scroll;
    };
    const int width = m_doc.Width(), height = m_doc.Height();
    QPoint scroll = ScrollPosition();
    QPoint target(axis(scroll.x(), client.x(), image.x, width, mapping.ToContent(width - 1), page.width()),
                  axis(scroll.y(), client.y(), image.y, height, mapping.ToContent(height - 1), page.height()));
    if (target == scroll)
        return;
    horizontalScrollBar()->setValue(target.x());
    verticalScrollBar()->setValue(target.y());
}

QRegion CVastariaView::OutlineRegion(const CPixelRect& rect) const
{
    CViewOutlinePainter recorder(nullptr, Mapping());
    Tool(m_nCurrentTool)->DrawOutline(recorder, rect);
    return recorder.Touched();
}

CPixelRect CVastariaView::MoveRubberBand()
{
    if (m_dragPoints.size() == 1)
        m_dragPoints.push_back(m_lastMousePos);
    else
        m_dragPoints[1] = m_lastMousePos;
    CPixelRect rect(m_dragPoints[0], m_dragPoints[1]);
    QRegion now = OutlineRegion(rect);
    viewport()->update(m_outlineRegion.united(now));
    m_outlineRegion = now;
    return rect;
}

void CVastariaView::OnLButtonUp(QPoint client)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_dragRect = CPixelRect();
    viewport()->update(m_outlineRegion);
    m_outlineRegion = QRegion();
    emit StatusChanged();
    if (m_dragPoints.size() > 1) {
        CPixelRect rect(m_dragPoints[0], ClientToImage(client));
        CPixelRect inside;
        CPixelRect repaint = rect;
        repaint.Inflate(1, 1);
        if (!rect.IsEmpty() && inside.Intersect(rect, m_doc.ImageRect())) {
            if (m_nCurrentTool == kToolSelect)
                SetSelection(rect);
            else
                PlaceElement(rect);
        }
        RepaintImageRect(repaint);
    }
    m_dragPoints.clear();
}

void CVastariaView::PlaceElement(const CPixelRect& rect)
{
    CDesignElement& tool = *Tool(m_nCurrentTool);
    if (g_pToolDialog)
        CopyFromDialog(g_pToolDialog, tool);
    const std::int32_t seed = g_nLastPreviewSeed;
    m_doc.BeginPlacement();
    PlacementOutcome outcome = PlaceDraggedElement(m_doc.Picture(), tool, rect, seed);
    m_doc.EndPlacement(outcome.result, m_nCurrentTool, rect, false, seed, tool, ToolTitle(m_nCurrentTool));
    LogPlacement(outcome.result, m_nCurrentTool, rect, " seed " + std::to_string(seed));
    InvalidateImageRect(outcome.changed);
}
