#pragma once

#include <cmath>

#include "image/PixelRect.h"

// The normalised elliptical distance of pixel (x, y) for the ellipse
// inscribed in the buffer-row rectangle r, centred at trunc((l + r) / 2) and
// turned by degrees as the nebula and the vortex turn it.
inline double RotatedDistance(const CPixelRect& r, double degrees, int x, int y)
{
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    double px = x * 0.05 - cx * 0.05, py = y * 0.05 - cy * 0.05;
    if (degrees > 0.0) {
        const double t = degrees * 0.017453292522222223, c = std::cos(t), s = std::sin(t);
        const double tx = px * c + py * s;
        py = -px * s + py * c;
        px = tx;
    }
    px /= r.Width() * 0.025;
    py /= r.Height() * 0.025;
    return std::sqrt(px * px + py * py);
}
