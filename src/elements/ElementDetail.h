#pragma once

#include "elements/ElementEllipse.h"
#include "elements/Point2D.h"

// Noise that follows an element's size: a pixel's noise point is its turned
// offset from the element's centre (CElementEllipse::Turn with anchored
// offsets), scaled so that an element of sqrt(W x H) = kReferenceSize pixels
// samples the lattice at the picture's 0.05 units per pixel, and an element
// k times that size k times more finely. One scale serves both axes, not one
// per axis: clumps stay round in a long ellipse and equal areas show the same
// number of clumps. The same rectangle anywhere in any picture gives the same
// points, so a placement looks like its preview.
struct CElementDetail {
    static constexpr double kReferenceSize = 128.0;

    double k = 1.0;      // sqrt(W x H) / kReferenceSize
    double scale = 1.0;  // 1 / k: noise units per 0.05-per-pixel unit of offset
    double shiftX = 0.0, shiftY = 0.0;
    // No noise point of a pixel inside the ellipse has a coordinate beyond
    // this in magnitude.
    double reach = 0.0;

    explicit CElementDetail(const CElementEllipse& ellipse);

    // The noise point of the turned offset (tx, ty), one coordinate at a time.
    double X(double tx) const { return tx * scale + shiftX; }
    double Y(double ty) const { return ty * scale + shiftY; }
    CPoint2D At(double tx, double ty) const { return {X(tx), Y(ty)}; }
};
