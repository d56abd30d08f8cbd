/*
 * Copies the visible part of a bottom-up picture into a reusable top-down image and paints it.
 */
#include "dialogs/ImageBufferPainter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "image/ImageBuffer.h"

void DrawImageBuffer(QPainter& painter, QPoint target, const CImageBuffer& image, QRect source, QImage& scratch)
{
    if (image.IsEmpty())
        return;
    QRect clipped = source.intersected(QRect(0, 0, image.Width(), image.Height()));
    if (clipped.isEmpty())
        return;
    // Moves the target by what was cut off: a source starting at x = -10 is drawn 10 pixels
    // further right.
    target += clipped.topLeft() - source.topLeft();
    if (scratch.width() < clipped.width() || scratch.height() < clipped.height())
        scratch = QImage(std::max(clipped.width(), scratch.width()), std::max(clipped.height(), scratch.height()),
                         QImage::Format_BGR888);
    // Format_BGR888 keeps the bytes blue, green, red, as the buffer does.
    std::size_t bytes = std::size_t(clipped.width()) * 3;
    for (int y = 0; y < clipped.height(); ++y) {
        // In a picture 100 rows high, row 0 from the top is buffer row 99.
        const std::uint8_t* row = image.Row(image.Height() - 1 - (clipped.top() + y)) + std::size_t(clipped.left()) * 3;
        std::memcpy(scratch.scanLine(y), row, bytes);
    }
    // The scratch image may be larger than this part and hold older pixels beyond it.
    painter.drawImage(target, scratch, QRect(QPoint(0, 0), clipped.size()));
}
