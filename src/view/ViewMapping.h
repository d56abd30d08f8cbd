#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "image/PixelRect.h"

// Where the picture lies on the view: the zoom (client pixels per picture
// pixel) and the scroll position (client pixels of the zoomed picture left
// of and above the viewport). Picture pixel x covers the client pixels from
// ceil(x * zoom) - scroll up to ceil((x + 1) * zoom) - scroll; the picture
// pixel at client pixel c is the one under its left (top) edge,
// floor((c + scroll) / zoom). The view keeps every rectangle in picture pixels and meets the
// screen only here, so a placement means the same at any zoom; at 1:1 the
// mapping is the scroll offset alone.
class CViewMapping {
public:
    static constexpr double kMinZoom = 1.0 / 16;
    static constexpr double kMaxZoom = 16;

    CViewMapping(double zoom, QPoint scroll) : m_dZoom(zoom), m_scroll(scroll) {}

    double Zoom() const { return m_dZoom; }
    QPoint Scroll() const { return m_scroll; }

    CPixelPoint ClientToImage(QPoint client) const;
    // The client pixel where picture pixel image begins.
    QPoint ImageToClient(CPixelPoint image) const;
    // The client pixels rect covers (right and bottom exclusive); a
    // rectangle of less than a client pixel may come out empty.
    QRect ImageToClient(const CPixelRect& rect) const;
    // The zoomed picture's size in client pixels.
    QSize ContentSize(int width, int height) const;
    // Where picture column x (row y) begins in the zoomed picture.
    int ToContent(int coordinate) const;

    // The zoom steps: the next power of two above or below zoom (a zoom
    // between two powers goes to the nearer one in that direction), within
    // kMinZoom and kMaxZoom.
    static double NextZoomIn(double zoom);
    static double NextZoomOut(double zoom);
    // The largest zoom within the limits at which a picture of size fits
    // into room, not only a power of two; 1 for an empty picture or room.
    static double FitZoom(QSize picture, QSize room);

private:
    double m_dZoom;
    QPoint m_scroll;
};
