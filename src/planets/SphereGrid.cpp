#include "planets/SphereGrid.h"

#include <algorithm>

#include "planets/LinearMap.h"

namespace {

// from, from + step, ... while the value is at most to (step > 0), or
// from, from - step, ... while at least to (step < 0). A step too small to
// move the value ends the run rather than looping for ever.
std::vector<float> Run(float from, float to, float step)
{
    std::vector<float> values;
    for (float v = from; step > 0.0f ? v <= to : v >= to;) {
        values.push_back(v);
        const float next = v + step;
        if (next == v)
            break;
        v = next;
    }
    return values;
}

}  // namespace

CSphereGrid CSphereGrid::Make(int width, int height)
{
    CSphereGrid grid;
    const int d = std::max(std::max(width, height), 1);
    const float f = 2.0f / float(d);
    // The rim is 0.2 wide at a 100-pixel target and narrows toward 0.1 for
    // large ones, where fewer pixels are needed to smooth the edge.
    const CLinearMap rimWidth(0.02f, 0.2f, 0.001f, 0.1f);
    const float g = rimWidth.Map(f);
    grid.m_fStep = f;
    grid.m_fInner = 1.0f - g;
    grid.m_fOuter = 1.0f + g;
    // In double precision from the single-precision step: 332 for 333 pixels.
    grid.m_nProgressTotal = int(2.0 / double(f));
    grid.m_nRingProgress = int(4.0 * double(g) / double(f));
    grid.m_ringRows = Run(grid.m_fOuter, -grid.m_fOuter, -f);
    grid.m_ringColumns = Run(-grid.m_fOuter, grid.m_fOuter, f);
    grid.m_bodyRows = Run(-1.0f, 1.0f, f);
    grid.m_bodyColumns = grid.m_bodyRows;
    return grid;
}
