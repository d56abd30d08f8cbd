#pragma once

// Integer point and rectangle. Rectangles are left, top, right, bottom with
// right and bottom exclusive; which way y counts (from the top in image
// coordinates, from the bottom in buffer rows) is up to the user.

#include <cstdint>

// The middle of [a, b), rounded down: the centre of an element's rectangle.
// Rounding down rather than toward zero keeps an element the same wherever
// the picture's edges are, also when its centre lies left of or below them.
inline int FloorCentre(int a, int b)
{
    const std::int64_t sum = std::int64_t(a) + b;
    return int(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
}

struct CPixelPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const CPixelPoint&, const CPixelPoint&) = default;
};

struct CPixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    CPixelRect() = default;
    CPixelRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The normalised rectangle spanned by two corner points.
    CPixelRect(CPixelPoint a, CPixelPoint b);

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Empty when it holds no pixel: width or height of zero or less.
    bool IsEmpty() const { return right <= left || bottom <= top; }

    // Swaps left/right and top/bottom where they are reversed.
    void Normalize();
    void Inflate(int dx, int dy);
    void Offset(int dx, int dy);

    // The common part of a and b; all zeros (and false) when they do not overlap.
    bool Intersect(const CPixelRect& a, const CPixelRect& b);
    // The smallest rectangle holding a and b; an empty operand is ignored,
    // and two empty operands give all zeros (and false).
    bool Union(const CPixelRect& a, const CPixelRect& b);

    friend bool operator==(const CPixelRect&, const CPixelRect&) = default;
};
