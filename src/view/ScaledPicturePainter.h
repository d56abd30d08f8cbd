#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class CImageBuffer;
class QPainter;

// Draws the client rectangle client of a view that shows source at scale
// (client pixels per source pixel) scrolled by scroll (client pixels).
// From 1 up each client pixel takes the source pixel under its top-left
// corner, floor((c + scroll) / scale), so a source pixel becomes a block;
// below 1 it takes the rounded average of the source pixels it spans (one or
// two per axis above 1/2, which is what the view asks for). Only the client rectangle is computed, into
// scratch (kept for the next call); client pixels beyond source's edge
// repeat its last row or column.
void DrawScaledPicture(QPainter& painter, const QRect& client, const CImageBuffer& source, double scale,
                       QPoint scroll, QImage& scratch);
