/*
 * Edge arithmetic on half-open pixel rectangles. Reversed edges are put in order only by
 * Normalize, which the two-point constructor calls; the other methods take them as they stand.
 */
#include "image/PixelRect.h"

#include <algorithm>
#include <utility>

CPixelRect::CPixelRect(CPixelPoint a, CPixelPoint b) : left(a.x), top(a.y), right(b.x), bottom(b.y)
{
    Normalize();
}

void CPixelRect::Normalize()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

void CPixelRect::Inflate(int dx, int dy)
{
    // Negative amounts shrink and may reverse the edges: width 4 with dx -3 becomes -2, which
    // IsEmpty counts as empty.
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
}

void CPixelRect::Offset(int dx, int dy)
{
    left += dx;
    top += dy;
    right += dx;
    bottom += dy;
}

bool CPixelRect::Intersect(const CPixelRect& a, const CPixelRect& b)
{
    // This constructor does not reorder edges, so a gap stays visible: [0, 4) and [6, 9) give left
    // 6, right 4.
    CPixelRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
    if (r.IsEmpty()) {
        *this = CPixelRect();
        return false;
    }
    *this = r;
    return true;
}

bool CPixelRect::Union(const CPixelRect& a, const CPixelRect& b)
{
    if (a.IsEmpty() && b.IsEmpty()) {
        *this = CPixelRect();
        return false;
    }
    if (a.IsEmpty()) {
        *this = b;
        return true;
    }
    if (b.IsEmpty()) {
        *this = a;
        return true;
    }
    *this = CPixelRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom));
    return true;
}
