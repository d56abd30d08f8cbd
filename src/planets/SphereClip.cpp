#include "planets/SphereClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "planets/SphereGrid.h"

namespace {

constexpr double kDegreesToRadiansGlu = 3.14159265358979323846 / 180.0;

// The values that may reach lie together (the bounds of a value's window
// positions grow with the value), so their indices are one span.
template <class MayReach>
CSphereClip::Span SpanOf(const std::vector<float>& values, MayReach mayReach)
{
    CSphereClip::Span span;
    const int n = int(values.size());
    int i = 0;
    while (i < n && !mayReach(values[std::size_t(i)]))
        ++i;
    span.first = span.last = i;
    while (span.last < n && mayReach(values[std::size_t(span.last)]))
        ++span.last;
    return span;
}

}  // namespace

bool CSphereClip::Axis::MayReach(double k, float v) const
{
    // A point at v lands at centre + k v / (5 - z) for a z in [-1, 1].
    const double a = k * v / 6.0, b = k * v / 4.0;
    return centre + std::max(a, b) >= low && centre + std::min(a, b) <= high;
}

CSphereClip::CSphereClip(const CSphereGrid& grid, int width, int height, int fieldOfView, const CPixelRect& rect)
{
    // The viewport and projection of CSphereRenderer::Setup, as gluPerspective
    // computes its cotangent.
    const int s = std::min(width, height);
    const double left = height > width ? 0 : (width - height) / 2, bottom = height > width ? (height - width) / 2 : 0;
    const double half = fieldOfView / 2.0 * kDegreesToRadiansGlu;
    m_dScale = s / 2.0 * std::cos(half) / std::sin(half);
    m_x = {left + s / 2.0, double(rect.left) - kMargin, double(rect.right) + kMargin};
    m_y = {bottom + s / 2.0, double(rect.top) - kMargin, double(rect.bottom) + kMargin};
    // Inside the rim band a grid step moves a near point at most k f / 4
    // pixels across and up together (the most is at the centre, where 5 - z
    // is least; the band's inner edge is at most 0.91), so below a pixel
    // every pixel of their disc gets one. The opaque ones reach radius inner.
    const double inner = grid.m_fInner;
    if (m_dScale * grid.m_fStep / 4.0 <= 0.99)
        m_dHiddenRadius = std::max(0.0, m_dScale * inner / (5.0 - std::sqrt(1.0 - inner * inner)) - 2.0 * kMargin);
    auto column = [this](float v) { return m_x.MayReach(m_dScale, v); };
    auto row = [this](float v) { return m_y.MayReach(m_dScale, v); };
    m_ringRows = SpanOf(grid.m_ringRows, row);
    m_ringColumns = SpanOf(grid.m_ringColumns, column);
    m_bodyRows = SpanOf(grid.m_bodyRows, row);
    m_bodyColumns = SpanOf(grid.m_bodyColumns, column);
}

bool CSphereClip::MirrorReaches(float x, float y, float z) const
{
    const double k = m_dScale / (5.0 + z);
    const double dx = k * x, dy = k * y;
    return dx * dx + dy * dy >= m_dHiddenRadius * m_dHiddenRadius && Reaches(x, y, -z);
}

bool CSphereClip::Reaches(float x, float y, float z) const
{
    const double k = m_dScale / (5.0 - z);
    const double wx = m_x.centre + k * x, wy = m_y.centre + k * y;
    return wx >= m_x.low && wx <= m_x.high && wy >= m_y.low && wy <= m_y.high;
}
