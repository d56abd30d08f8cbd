/*
 * Turns single rows of a sphere's grid into coloured vertices: points of a flat ring around the
 * disc, and points of the body in front and back pairs. A ring row needs only the grid and a rim
 * colour. A body row first collects positions in the caller's scratch array, has the model fill
 * them in one call, then writes two vertices for each. Both set alpha with the same fade, and
 * neither keeps anything between calls.
 */
#include "planets/SphereVertices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "planets/PlanetModel.h"
#include "planets/SphereClip.h"
#include "planets/SphereGrid.h"

namespace {

// 1 - t^2 (3 - 2t): the smooth fade from 1 at t = 0 to 0 at t = 1.
float Fade(float t)
{
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

void SetVertex(CPointVertex& v, const float color[4], float nx, float ny, float nz, float x, float y, float z)
{
    std::memcpy(v.color, color, sizeof v.color);
    v.normal[0] = nx, v.normal[1] = ny, v.normal[2] = nz;
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
}

}  // namespace

int CSphereVertices::RingRow(const CSphereGrid& grid, const std::array<float, 4>& rim, int row, CPointVertex* out,
                             const CSphereClip* clip)
{
    const float inner = grid.m_fInner, outer = grid.m_fOuter;
    const float y = grid.m_ringRows[std::size_t(row)];
    const std::size_t first = clip ? std::size_t(clip->m_ringColumns.first) : 0;
    const std::size_t last = clip ? std::size_t(clip->m_ringColumns.last) : grid.m_ringColumns.size();
    int n = 0;
    std::array<float, 4> color = rim;
    for (std::size_t i = first; i < last; ++i) {
        const float x = grid.m_ringColumns[i];
        const float r = std::sqrt(x * x + y * y);
        // The range test is negated as a whole so that a NaN radius is skipped too.
        if (!(inner <= r && r <= outer) || (clip && !clip->Reaches(x, y, 0.0f)))
            continue;
        // Inside the unit circle the ring is opaque, where the body's own alpha falls. Beyond it,
        // with outer = 1.2, r = 1.1 gives t = 0.5 and alpha 0.5. If outer is 1, no point reaches
        // the division by outer - 1.
        if (r < 1.0f)
            color[3] = 1.0f;
        else if (r < outer)
            color[3] = Fade((r - 1.0f) / (outer - 1.0f));
        else
            color[3] = 0.0f;
        SetVertex(out[n++], color.data(), x, y, 0.0f, x, y, 0.0f);
    }
    return n;
}

int CSphereVertices::BodyRow(const CPlanetModel& model, const CSphereGrid& grid, int row, CSurfacePoint* points,
                             CPointVertex* out, const CSphereClip* clip)
{
    const float inner = grid.m_fInner;
    const float y = grid.m_bodyRows[std::size_t(row)];
    const std::size_t first = clip ? std::size_t(clip->m_bodyColumns.first) : 0;
    const std::size_t last = clip ? std::size_t(clip->m_bodyColumns.last) : grid.m_bodyColumns.size();
    int n = 0;
    for (std::size_t i = first; i < last; ++i) {
        const float x = grid.m_bodyColumns[i];
        const double w = double(x) * x + double(y) * y;
        if (float(std::sqrt(w)) > 1.0f)
            continue;
        // w can exceed 1 by a rounding error where r rounds to 1; such
        // points lie on the rim, not at a NaN depth.
        const float z = float(std::sqrt(std::max(0.0, 1.0 - w)));
        // A pair is kept whole when either half reaches the clip, so point i maps to vertices 2i
        // and 2i + 1.
        if (clip && !clip->Reaches(x, y, z) && !clip->MirrorReaches(x, y, z))
            continue;
        // Starts a fresh point in the caller's storage, with a zero normal; n stays at or below
        // the number of columns.
        CSurfacePoint& p = *new (points + n++) CSurfacePoint;
        p.m_position[0] = x;
        p.m_position[1] = y;
        p.m_position[2] = z;
    }
    // The model is asked for the near hemisphere only; each mirror reuses the colour and normal
    // with z negated.
    model.ComputeSurfaces(points, n);
    for (int i = 0; i < n; ++i) {
        const CSurfacePoint& p = points[i];
        const float x = p.m_position[0], z = p.m_position[2];
        const float r = float(std::sqrt(double(x) * x + double(y) * y));
        std::array<float, 4> color = p.m_color.ToUnitRGBAFloat();
        // Up to inner the model's own alpha stands. With inner = 0.8, r = 0.9 gives t = 0.5 and
        // alpha 0.5; testing r >= 1 first also avoids a zero divisor when inner is 1.
        if (r > inner)
            color[3] = r >= 1.0f ? 0.0f : Fade((r - inner) / (1.0f - inner));
        SetVertex(out[2 * i], color.data(), p.m_normal[0], p.m_normal[1], p.m_normal[2], x, y, z);
        SetVertex(out[2 * i + 1], color.data(), p.m_normal[0], p.m_normal[1], -p.m_normal[2], x, y, -z);
    }
    return 2 * n;
}
