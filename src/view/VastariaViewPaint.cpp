// Painting: only the exposed part of the picture, at 1:1, then the outline
// of a drag or the selection frame.
#include <QPaintEvent>
#include <QPainter>
#include <cstring>

#include "app/VastariaDoc.h"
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
    } else if (!m_selection.IsEmpty()) {
        DrawSelectionFrame(painter);
    }
}

// Copies the rows under client (a part of the picture, in viewport
// coordinates) top-down into the scratch image and draws it: the buffer
// keeps its rows bottom-up, and only the exposed part is ever copied.
void CVastariaView::DrawPicture(QPainter& painter, const QRect& client)
{
    const CImageBuffer& image = m_doc.Image();
    if (image.IsEmpty())
        return;
    QRect source = client.translated(-ImageOrigin()).intersected(QRect(0, 0, image.Width(), image.Height()));
    if (source.isEmpty())
        return;
    if (m_scratch.width() < source.width() || m_scratch.height() < source.height())
        m_scratch = QImage(std::max(source.width(), m_scratch.width()), std::max(source.height(), m_scratch.height()),
                           QImage::Format_BGR888);
    // Format_BGR888 keeps the bytes blue, green, red, as the buffer does.
    std::size_t bytes = std::size_t(source.width()) * 3;
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* row = image.Row(image.Height() - 1 - (source.top() + y)) + std::size_t(source.left()) * 3;
        std::memcpy(m_scratch.scanLine(y), row, bytes);
    }
    painter.drawImage(source.topLeft() + ImageOrigin(), m_scratch, QRect(QPoint(0, 0), source.size()));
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
