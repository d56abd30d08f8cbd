// Zooming: the zoom commands, Ctrl+wheel, and the scroll position that keeps
// a picture point in place while the zoom changes.
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "document/VastariaDoc.h"
#include "view/VastariaView.h"

void CVastariaView::SetZoom(double zoom, QPoint anchor)
{
    zoom = std::clamp(zoom, CViewMapping::kMinZoom, CViewMapping::kMaxZoom);
    if (zoom == m_dZoom)
        return;
    // The picture point under the anchor, to the fraction of a pixel.
    QPointF fixed = QPointF(anchor + ScrollPosition()) / m_dZoom;
    m_dZoom = zoom;
    if (CReducedPicture::LevelFor(zoom) == 0)
        m_reduced.Free();
    UpdateScrollBars();
    horizontalScrollBar()->setValue(int(std::lround(fixed.x() * zoom - anchor.x())));
    verticalScrollBar()->setValue(int(std::lround(fixed.y() * zoom - anchor.y())));
    viewport()->update();
    RecordOutlineRegion();
    emit ZoomChanged(m_dZoom);
    emit StatusChanged();
}

void CVastariaView::ZoomIn()
{
    SetZoom(CViewMapping::NextZoomIn(m_dZoom), viewport()->rect().center());
}

void CVastariaView::ZoomOut()
{
    SetZoom(CViewMapping::NextZoomOut(m_dZoom), viewport()->rect().center());
}

void CVastariaView::ZoomActualSize()
{
    SetZoom(1, viewport()->rect().center());
}

void CVastariaView::ZoomToFit()
{
    SetZoom(CViewMapping::FitZoom(QSize(m_doc.Width(), m_doc.Height()), maximumViewportSize()), QPoint(0, 0));
}

// Ctrl+wheel zooms about the mouse, a step for each notch (120 units, which
// a touchpad's small steps add up to); the wheel alone scrolls.
void CVastariaView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    m_nWheelDelta += event->angleDelta().y();
    QPoint anchor = event->position().toPoint();
    for (; m_nWheelDelta >= 120; m_nWheelDelta -= 120)
        SetZoom(CViewMapping::NextZoomIn(m_dZoom), anchor);
    for (; m_nWheelDelta <= -120; m_nWheelDelta += 120)
        SetZoom(CViewMapping::NextZoomOut(m_dZoom), anchor);
}
