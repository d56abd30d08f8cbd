// Painting: only the exposed part of the picture, at 1:1 or zoomed, then the
// outline of a drag or a paste, or the selection frame.
#include <QPaintEvent>
#include <QPainter>

#include "dialogs/ImageBufferPainter.h"
#include "document/VastariaDoc.h"
#include "view/ScaledPicturePainter.h"
#include "view/VastariaView.h"
#include "view/ViewOutlinePainter.h"

void CVastariaView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    CViewMapping mapping = Mapping();
    QRect picture = mapping.ImageToClient(m_doc.ImageRect());
    for (const QRect& r : event->region().subtracted(QRegion(picture)))
        painter.fillRect(r, palette().color(QPalette::Window));
    for (const QRect& r : event->region().intersected(QRegion(picture)))
        DrawPicture(painter, r);
    if (m_bDragging && m_dragPoints.size() > 1) {
        CViewOutlinePainter outline(&painter, mapping);
        outline.SelectPenStyle(Tool(m_nCurrentTool)->OutlinePenStyle());
        Tool(m_nCurrentTool)->DrawOutline(outline, CPixelRect(m_dragPoints[0], m_dragPoints[1]));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (m_bPasteMode) {
        CViewOutlinePainter outline(&painter, mapping);
        outline.Rectangle(m_pasteRect);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (!m_selection.IsEmpty()) {
        DrawSelectionFrame(painter);
    }
}

// Draws the part of the picture under client (viewport coordinates).
void CVastariaView::DrawPicture(QPainter& painter, const QRect& client)
{
    if (m_dZoom != 1)
        DrawZoomedPicture(painter, client);
    else
        DrawImageBuffer(painter, client.topLeft(), m_doc.Image(), client.translated(ScrollPosition()), m_scratch);
}

// Enlarged, picture pixels become blocks; reduced, client pixels average the
// picture, read from the reduced copy of the zoom's level so that a paint
// costs the pixels it shows, not the picture's.
void CVastariaView::DrawZoomedPicture(QPainter& painter, const QRect& client)
{
    const CImageBuffer* source = &m_doc.Image();
    double scale = m_dZoom;
    if (int level = CReducedPicture::LevelFor(m_dZoom); level > 0) {
        if (const CImageBuffer* reduced = m_reduced.At(m_doc.Image(), level)) {
            source = reduced;
            scale = m_dZoom * (1 << level);
        }
    }
    DrawScaledPicture(painter, client, *source, scale, ScrollPosition(), m_zoomScratch);
}

void CVastariaView::DrawSelectionFrame(QPainter& painter)
{
    QRect covered = Mapping().ImageToClient(m_selection);
    QRect r(covered.topLeft(), QSize(std::max(covered.width() - 1, 0), std::max(covered.height() - 1, 0)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(r);
    QPen dashes(Qt::white, 0);
    dashes.setDashPattern({4, 3});
    painter.setPen(dashes);
    painter.drawRect(r);
}
