/*
 * Builds a 32 x 32 cursor from a cross-hair around pixel (8, 8) and the command's picture to its
 * lower right.
 */
#include "res/ToolCursors.h"

#include <QPainter>
#include <QPixmap>

#include "res/ToolbarIcons.h"

QCursor ToolCursor(int commandId)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // A black cross-hair with a white edge reads on dark and light pictures.
    for (auto [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        // The arms stop 2 short of the centre, leaving the pixel aimed at uncovered.
        p.drawLine(QPointF(8.5, 8.5 - 7), QPointF(8.5, 8.5 - 2));
        p.drawLine(QPointF(8.5, 8.5 + 2), QPointF(8.5, 8.5 + 7));
        p.drawLine(QPointF(8.5 - 7, 8.5), QPointF(8.5 - 2, 8.5));
        p.drawLine(QPointF(8.5 + 2, 8.5), QPointF(8.5 + 7, 8.5));
    }
    p.translate(15, 15);
    const QColor backing(255, 255, 255, 200);
    // The plate spans pixels 14 to 31, a border of one around the picture, and its colour is what
    // the picture's lines must contrast with.
    p.fillRect(QRect(-1, -1, 18, 18), backing);
    DrawCommandPicture(p, commandId, backing);
    p.end();
    return QCursor(pixmap, 8, 8);
}
