// Painting: only the exposed part of the picture, at 1:1, then the outline
// of a drag or a paste, or the selection frame.
#include <QPaintEvent>
#include <QPainter>

#include "app/VastariaDoc.h"
#include "dialogs/ImageBufferPainter.h"
#include "view/VastariaView.h"
#include "view/ViewOutlinePainter.h"

void CVastariaView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QPoint origin = ImageOrigin();
    QRect picture(origin, QSize(m_doc.Width(), m_doc.Height()));
    for (const QRect& r : event->region().subtracted(QRegion(picture)))
        painter.fillRect(r, palette().color(QPalette::Window));
    for (const QRect& r : event->region().intersected(QRegion(picture)))
        DrawPicture(painter, r);
    if (m_bDragging && m_dragPoints.size() > 1) {
        CViewOutlinePainter outline(&painter, origin);
        outline.SelectPenStyle(Tool(m_nCurrentTool)->OutlinePenStyle());
        Tool(m_nCurrentTool)->DrawOutline(outline, CPixelRect(m_dragPoints[0], m_dragPoints[1]));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (m_bPasteMode) {
        CViewOutlinePainter outline(&painter, origin);
        outline.Rectangle(m_pasteRect);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (!m_selection.IsEmpty()) {
        DrawSelectionFrame(painter);
    }
}

// Draws the part of the picture under client (viewport coordinates).
void CVastariaView::DrawPicture(QPainter& painter, const QRect& client)
{
    DrawImageBuffer(painter, client.topLeft(), m_doc.Image(), client.translated(-ImageOrigin()), m_scratch);
}

void CVastariaView::DrawSelectionFrame(QPainter& painter)
{
    QPoint origin = ImageOrigin();
    QRect r(m_selection.left + origin.x(), m_selection.top + origin.y(), std::max(m_selection.Width() - 1, 0),
            std::max(m_selection.Height() - 1, 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(r);
    QPen dashes(Qt::white, 0);
    dashes.setDashPattern({4, 3});
    painter.setPen(dashes);
    painter.drawRect(r);
}
