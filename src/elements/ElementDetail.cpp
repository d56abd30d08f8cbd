#include "elements/ElementDetail.h"

#include <algorithm>
#include <cmath>

CElementDetail::CElementDetail(const CElementEllipse& ellipse)
{
    k = std::sqrt(double(ellipse.width) * double(ellipse.height)) / kReferenceSize;
    scale = 1.0 / k;
    // Pixels are sampled at their centres, half a pixel from their corners,
    // so that a large element reduced by a box filter lines up with a small
    // one; and the lattice is shifted by thirds, which no octave's doubling
    // brings onto a lattice point, so that the centre is not always a zero of
    // the noise.
    double hx = 0.025, hy = 0.025;
    if (ellipse.rotated) {
        hx = 0.025 * ellipse.c + 0.025 * ellipse.s;
        hy = -0.025 * ellipse.s + 0.025 * ellipse.c;
    }
    shiftX = hx * scale + 1.0 / 3.0;
    shiftY = hy * scale + 2.0 / 3.0;
    // A pixel inside the ellipse is less than a half-extent from the centre
    // along each turned axis; one pixel more covers the rounding.
    reach = (std::max(ellipse.rx, ellipse.ry) + 0.05) * scale + std::max(std::fabs(shiftX), std::fabs(shiftY));
}
