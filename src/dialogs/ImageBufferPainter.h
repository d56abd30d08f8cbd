#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class CImageBuffer;
class QPainter;

// Draws the part source (image coordinates, y from the top) of a picture at
// 1:1 with its top-left corner at target. The buffer keeps its rows
// bottom-up; only the rows of source are copied, top-down, into scratch,
// which grows as needed and is kept for the next call.
void DrawImageBuffer(QPainter& painter, QPoint target, const CImageBuffer& image, QRect source, QImage& scratch);
