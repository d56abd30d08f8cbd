#pragma once

#include "image/PixelRect.h"

// Where an element draws the rubber-band outline that follows the mouse. The
// view implements it with exclusive-or drawing, so drawing the same outline
// twice removes it. Coordinates are image coordinates (y from the top).
class COutlinePainter {
public:
    enum PenStyle { kSolid = 0, kDashed = 1 };

    virtual ~COutlinePainter() = default;
    // Selects a one-pixel white pen of the style; returns the previous style.
    virtual int SelectPenStyle(int style) = 0;
    virtual void Rectangle(const CPixelRect& rect) = 0;
    // The ellipse inscribed in rect.
    virtual void Ellipse(const CPixelRect& rect) = 0;
    virtual void Line(CPixelPoint from, CPixelPoint to) = 0;
};
