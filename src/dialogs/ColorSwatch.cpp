/*
 * SetColor stores the colour and schedules the repaint in which paintEvent fills the widget.
 */
#include "dialogs/ColorSwatch.h"

#include <QPainter>

#include "dialogs/ColorChooser.h"

CColorSwatch::CColorSwatch(QWidget* parent) : QWidget(parent)
{
    // Qt then skips clearing the background, so paintEvent must cover the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CColorSwatch::SetColor(std::uint32_t colorRef)
{
    m_crColor = colorRef;
    update();
}

void CColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ColorRefToQColor(m_crColor));
}
