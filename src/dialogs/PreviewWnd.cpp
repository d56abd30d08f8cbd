/*
 * Shows a picture buffer unscaled: InitBuffer makes it at the widget's fixed size, and painting
 * draws from it.
 */
#include "dialogs/PreviewWnd.h"

#include <QPaintEvent>
#include <QPainter>

#include "dialogs/ImageBufferPainter.h"

CPreviewWnd::CPreviewWnd(QWidget* parent, QSize size) : QWidget(parent)
{
    setFixedSize(size);
    // Painted whole from the picture: no background to erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CPreviewWnd::InitBuffer()
{
    m_buffer.Create(width(), height());
}

void CPreviewWnd::UpdatePreview()
{
    update();
}

void CPreviewWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A rectangle has the same coordinates in pane and picture, so r gives both.
    for (const QRect& r : event->region())
        DrawImageBuffer(painter, r.topLeft(), m_buffer, r, m_scratch);
}
