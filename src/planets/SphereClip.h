#pragma once

#include "image/PixelRect.h"

struct CSphereGrid;

// The part of a sphere render's grid whose points can land in a rectangle
// of its target: the rows and columns of each pass that can reach it, and
// a test for each point. Window positions follow the renderer's projection
// (the centred square viewport, the perspective of the field of view, the
// sphere 5 units away) in double precision; since OpenGL places points in
// single precision and a point covers the pixel it lands in, the rectangle
// is taken with a margin of kMargin pixels, so every point that can touch
// it is kept.
class CSphereClip {
public:
    static constexpr int kMargin = 2;

    // Indices [first, last) of a row or column vector of the grid.
    struct Span {
        int first = 0, last = 0;
        int Count() const { return last - first; }
    };

    // rect: columns and rows (counted from the bottom) of a width x height
    // target drawn with fieldOfView degrees; grid is that target's.
    CSphereClip(const CSphereGrid& grid, int width, int height, int fieldOfView, const CPixelRect& rect);

    // The sphere point (x, y, z) lands within the margin of the rectangle.
    bool Reaches(float x, float y, float z) const;
    // The mirror (x, y, -z) of the near point (x, y, z) lands there, at a
    // pixel it can show in: the near hemisphere's opaque points (those
    // inside the rim band) cover every pixel of their disc where they are
    // closer together than a pixel, and the depth test or their colour
    // hides whatever a far point left there.
    bool MirrorReaches(float x, float y, float z) const;

    Span m_ringRows, m_ringColumns, m_bodyRows, m_bodyColumns;

private:
    struct Axis {
        double centre = 0, low = 0, high = 0;  // window position of 0, and the bounds with their margin
        // Some point of the sphere at grid value v on this axis may land within the bounds.
        bool MayReach(double k, float v) const;
    };

    double m_dScale = 0;  // window pixels per unit of x / (5 - z)
    Axis m_x, m_y;
    // Far points closer to the centre than this many pixels are hidden; 0
    // where the near points may leave pixels between them.
    double m_dHiddenRadius = 0;
};
