#include "dialogs/PolarView.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "elements/DesignElement.h"
#include "res/PolarBitmap.h"

CPolarView::CPolarView(QWidget* parent) : QWidget(parent)
{
    // Painted whole from the off-screen picture: no background to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPolarView::Layout(int width, int height)
{
    const int s = std::min(width, height);
    m_nRadius = s / 2 - 4;
    m_nCentreX = width / 2;
    m_nCentreY = height / 2;
    m_circle = QRect(QPoint(m_nCentreX - m_nRadius, m_nCentreY - m_nRadius),
                     QPoint(m_nCentreX + m_nRadius - 1, m_nCentreY + m_nRadius - 1));
}

void CPolarView::SetAngle(int degrees)
{
    m_nAngle = degrees;
    repaint();
}

QPoint CPolarView::DotCentre() const
{
    const float theta = float(m_nAngle * kDegreesToRadians);
    const int dx = int(std::cos(theta) * m_nRadius);
    const int dy = int(-std::sin(theta) * m_nRadius);
    return {m_nCentreX + dx, m_nCentreY + dy};
}

void CPolarView::resizeEvent(QResizeEvent*)
{
    Layout(width(), height());
}

void CPolarView::paintEvent(QPaintEvent*)
{
    const int w = width(), h = height();
    QPixmap offscreen(w, h);
    if (offscreen.isNull())
        return;
    offscreen.fill(Qt::black);
    {
        QPainter painter(&offscreen);
        const QImage& planet = PolarBitmap();
        painter.drawImage((w - planet.width()) / 2, (h - planet.height()) / 2, planet);
        // The platform's ellipses fill the rectangle less its right and
        // bottom edge; a one-pixel pen on the rectangle a pixel smaller does too.
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(m_circle.adjusted(0, 0, -1, -1));
        const QPoint dot = DotCentre();
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRect(dot.x() - 4, dot.y() - 4, 7, 7));
        // The 3-D frame: grey above and left, light grey below and right.
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(0, 0, w - 2, 0);
        painter.drawLine(0, 0, 0, h - 2);
        painter.setPen(QColor(192, 192, 192));
        painter.drawLine(w - 1, 0, w - 1, h - 1);
        painter.drawLine(0, h - 1, w - 1, h - 1);
    }
    QPainter(this).drawPixmap(0, 0, offscreen);
}
