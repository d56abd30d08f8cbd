#include "res/PasteCursor.h"

#include <QPainter>
#include <QPixmap>

QCursor PasteCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // A dark picture in a white frame with a black edge reads on any picture;
    // the dashes say that it is not down yet.
    p.fillRect(QRect(6, 6, 21, 21), QColor(16, 24, 56));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRect(4, 4, 24, 24));
    QPen dashes(Qt::white, 1, Qt::CustomDashLine);
    dashes.setDashPattern({3, 2});
    p.setPen(dashes);
    p.drawRect(QRect(5, 5, 22, 22));
    // Two stars in the picture.
    p.setPen(QPen(QColor(255, 255, 200), 1));
    p.drawPoint(10, 11);
    p.drawPoint(22, 20);
    p.drawPoint(21, 9);
    // The cross on the hot spot.
    for (auto [colour, width] : {std::pair{Qt::black, 3}, std::pair{Qt::white, 1}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(16.5, 11), QPointF(16.5, 22));
        p.drawLine(QPointF(11, 16.5), QPointF(22, 16.5));
    }
    p.end();
    return QCursor(pixmap, 16, 16);
}
