#include "view/ViewOutlinePainter.h"

#include <QPainter>
#include <algorithm>

namespace {

// A band two pixels wide on each side of a one-pixel edge covers what the
// pen may touch.
QRegion Frame(const QRect& r)
{
    QRect outer = r.adjusted(-2, -2, 2, 2);
    QRect inner = r.adjusted(2, 2, -2, -2);
    return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

// The client pixels of a picture rectangle as Qt's inclusive outline
// rectangle: a one-pixel pen on it covers the first to the last of them.
QRect OutlineRect(const CPixelRect& rect, const CViewMapping& mapping)
{
    QRect covered = mapping.ImageToClient(rect);
    return QRect(covered.topLeft(), QSize(std::max(covered.width() - 1, 0), std::max(covered.height() - 1, 0)));
}

}  // namespace

CViewOutlinePainter::CViewOutlinePainter(QPainter* painter, const CViewMapping& mapping)
    : m_pPainter(painter), m_mapping(mapping)
{
    if (m_pPainter) {
        m_pPainter->setRenderHint(QPainter::Antialiasing, false);
        m_pPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
        m_pPainter->setBrush(Qt::NoBrush);
        ApplyPen();
    }
}

void CViewOutlinePainter::ApplyPen()
{
    if (!m_pPainter)
        return;
    QPen pen(Qt::white, 0);
    if (m_nStyle == kDashed)
        pen.setDashPattern({4, 3});
    m_pPainter->setPen(pen);
}

int CViewOutlinePainter::SelectPenStyle(int style)
{
    int previous = m_nStyle;
    m_nStyle = style;
    ApplyPen();
    return previous;
}

void CViewOutlinePainter::Rectangle(const CPixelRect& rect)
{
    QRect r = OutlineRect(rect, m_mapping);
    if (m_pPainter)
        m_pPainter->drawRect(r);
    m_touched += Frame(r);
}

void CViewOutlinePainter::Ellipse(const CPixelRect& rect)
{
    QRect r = OutlineRect(rect, m_mapping);
    if (m_pPainter)
        m_pPainter->drawEllipse(r);
    // The inscribed ellipse stays outside the rectangle shrunk by 1 - 1/sqrt(2)
    // of each half side.
    int dx = int(r.width() * 0.1465) + 2, dy = int(r.height() * 0.1465) + 2;
    QRect inner = r.adjusted(dx, dy, -dx, -dy);
    QRect outer = r.adjusted(-2, -2, 2, 2);
    m_touched += inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

void CViewOutlinePainter::Line(CPixelPoint from, CPixelPoint to)
{
    QPoint a = m_mapping.ImageToClient(from), b = m_mapping.ImageToClient(to);
    if (m_pPainter)
        m_pPainter->drawLine(a, b);
    m_touched += QRect(a, b).normalized().adjusted(-2, -2, 2, 2);
}
