/*
 * Converts a placement rectangle to buffer rows and derives the centre, half-extents and rotation
 * terms behind the per-pixel offsets; Upright runs the constructor unrotated, then replaces the
 * centre.
 */
#include "elements/ElementEllipse.h"

#include "elements/DesignElement.h"

CElementEllipse::CElementEllipse(const CImageBuffer& image, const CPixelRect& rect, double degrees)
{
    CPixelRect e = rect;
    image.ToBufferRows(e);
    rotated = degrees > 0.0;
    scan = rotated ? CDesignElement::RotatedBoundingBox(e, degrees) : e;
    cx = FloorCentre(e.left, e.right);
    cy = FloorCentre(e.top, e.bottom);
    width = e.right - e.left;
    height = e.bottom - e.top;
    centerX = cx * 0.05;
    centerY = cy * 0.05;
    // Half of 0.05 per pixel: a width of 200 gives rx = 5.
    rx = (e.right - e.left) * 0.025;
    ry = (e.bottom - e.top) * 0.025;
    const double theta = degrees * kDegreesToRadians;
    c = std::cos(theta);
    s = std::sin(theta);
}

CElementEllipse CElementEllipse::Upright(const CImageBuffer& image, const CPixelRect& rect)
{
    CElementEllipse e(image, rect, 0.0);
    const int w = e.scan.Width(), h = e.scan.Height();
    e.cx = e.scan.left + w / 2;
    e.cy = e.scan.top + h / 2;
    // Must follow cx and cy, since offsets subtract one pair or the other depending on anchored.
    e.centerX = e.cx * 0.05;
    e.centerY = e.cy * 0.05;
    return e;
}
