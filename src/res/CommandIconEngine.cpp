/*
 * Draws a command's icon anew on each request: paint has pixmap make the picture at device
 * resolution, and pixmap scales the 16 x 16 drawing to fit.
 */
#include "res/CommandIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "res/ToolbarIcons.h"

void CCommandIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // At a ratio of 2 a 24 x 24 rect gets 48 x 48 pixels; setting the ratio afterwards makes them
    // cover 24 x 24 again.
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), picture);
}

QPixmap CCommandIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    const QPalette palette = QApplication::palette();
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is returned or passed to the style.
        QPainter painter(&picture);
        const int side = std::min(size.width(), size.height());
        // Centres the square: 32 x 24 gives side 24, a shift of 4 to the right and a scale of 1.5.
        painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
        painter.scale(side / 16.0, side / 16.0);
        DrawCommandPicture(painter, m_nCommandId, palette.color(QPalette::Window));
    }
    if (mode == QIcon::Normal || mode == QIcon::Active)
        return picture;
    QStyleOption option;
    option.palette = palette;
    return QApplication::style()->generatedIconPixmap(mode, picture, &option);
}
