#pragma once

// A point or vector in the plane of the 2-D noise.
struct CPoint2D {
    double x = 0.0;
    double y = 0.0;

    CPoint2D operator-(const CPoint2D& o) const { return {x - o.x, y - o.y}; }
    CPoint2D operator*(double f) const { return {x * f, y * f}; }
    CPoint2D& operator-=(const CPoint2D& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    CPoint2D& operator*=(double f)
    {
        x *= f;
        y *= f;
        return *this;
    }
};
