#include "planets/SphereTiles.h"

#include <algorithm>

#include "planets/PlanetModel.h"

namespace {

int g_nTileSide = CSphereTiles::kTileSide;

// Pixels between a shifted tile and the power of two below it, so that
// points landing just outside the tile stay above it too.
constexpr int kShiftMargin = CSphereClip::kMargin + 1;

int PowerOfTwoAtMost(int v)
{
    int p = 1;
    while (p <= v / 2)
        p *= 2;
    return p;
}

// Where a tile that starts at whole-target position a goes in the framebuffer,
// keeping its positions between the same powers of two.
int ExactStart(int a, int side)
{
    if (a < 2 * side)
        return a;
    const int below = PowerOfTwoAtMost(a);
    return a == below ? a : below + kShiftMargin;
}

// The tile starts along one axis of the drawn part [from, to), and where
// each goes in the framebuffer; returns the framebuffer's extent.
struct AxisTile {
    int from, to, fbStart;
};

int PlaceAxis(int from, int to, int side, bool exact, std::vector<AxisTile>& tiles)
{
    for (int a = from / side * side; a < to; a += side)
        tiles.push_back({std::max(a, from), std::min(a + side, to), 0});
    int extent = 0;
    for (AxisTile& t : tiles) {
        t.fbStart = exact ? ExactStart(t.from / side * side, side) + t.from % side : kShiftMargin;
        extent = std::max(extent, t.fbStart + t.to - t.from);
    }
    // Where the shifted tiles would need more than the whole, none moves.
    if (exact && extent >= to) {
        for (AxisTile& t : tiles)
            t.fbStart = t.from;
        extent = to;
    }
    return exact ? extent : side + 2 * kShiftMargin;
}

}  // namespace

int CSphereTiles::TileSide()
{
    return g_nTileSide;
}

void CSphereTiles::SetTileSideForTests(int side)
{
    g_nTileSide = side <= 0 ? kTileSide : PowerOfTwoAtMost(std::max(side, 8));
}

CSphereTiles::CSphereTiles(const CSphereGrid& grid, int width, int height, int fieldOfView, const CPixelRect& drawn,
                           bool exact)
    : m_bShiftProjection(!exact)
{
    const int side = TileSide();
    std::vector<AxisTile> columns, rows;
    m_nFbWidth = PlaceAxis(std::max(drawn.left, 0), std::min(drawn.right, width), side, exact, columns);
    m_nFbHeight = PlaceAxis(std::max(drawn.top, 0), std::min(drawn.bottom, height), side, exact, rows);
    for (const AxisTile& row : rows)
        for (const AxisTile& column : columns) {
            const CPixelRect rect(column.from, row.from, column.to, row.to);
            m_tiles.push_back({rect, column.fbStart, row.fbStart, CSphereClip(grid, width, height, fieldOfView, rect)});
        }
}

double CSphereTiles::PointsBound() const
{
    double points = 0;
    for (const CSphereTile& tile : m_tiles)
        points += double(tile.clip.m_bodyRows.Count()) * tile.clip.m_bodyColumns.Count();
    return points;
}

long long CSphereTiles::Units(const CPlanetModel& model, const CSphereTile& tile)
{
    return (model.m_nRing != 0 ? tile.clip.m_ringRows.Count() : 0) + tile.clip.m_bodyRows.Count();
}

long long CSphereTiles::ProgressUnits(const CPlanetModel& model) const
{
    long long units = 0;
    for (const CSphereTile& tile : m_tiles)
        units += Units(model, tile);
    return units;
}
