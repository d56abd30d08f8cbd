#pragma once

#include <vector>

#include "image/PixelRect.h"
#include "planets/SphereClip.h"

class CPlanetModel;
struct CSphereGrid;

// One tile of a sphere render: the columns and rows (counted from the
// bottom) of the whole target it covers, where they lie in the framebuffer
// it is drawn in, and the part of the grid that reaches it.
struct CSphereTile {
    CPixelRect rect;
    int fbLeft = 0, fbBottom = 0;
    CSphereClip clip;
};

// How a sphere render too large for one framebuffer is drawn: the part of
// the target to be drawn, cut into square tiles of TileSide() pixels on a
// grid from the target's bottom-left corner, drawn one after another
// through one framebuffer.
//
// Where the whole target could be drawn in one framebuffer, the tiles are
// placed in it so that every point lands exactly where it lands there:
// OpenGL rounds a point's window position to the precision of its
// magnitude, so a tile is shifted only by whole pixels that keep its
// positions between the same powers of two (a tile of [2^k, 2^(k+1)) goes to
// 2^k plus a margin, the first one there and those below 2 tiles stay where
// they are). The framebuffer then needs about half the target and a tile a
// side. A target beyond any framebuffer has no such render to match: its
// tiles each take a framebuffer of a tile and a margin, reached by shifting
// the projection.
class CSphereTiles {
public:
    // The side of a tile, a power of two. A target of up to two tiles a
    // side, the framebuffer placements keep (CSharedGLContext), is drawn
    // whole, as its tiles would need that framebuffer anyway. Beyond, the
    // framebuffer is about half the target and a tile a side: for a target
    // of 16384 pixels 9219 (650 MiB of colour and depth), where tiles of
    // 2048 would need 10243 (800 MiB); smaller tiles cost more calls and
    // flushes for the same points.
    static constexpr int kTileSide = 1024;
    static int TileSide();
    // The largest target drawn whole: two tiles a side.
    static int WholeSide() { return 2 * TileSide(); }
    // Sets the tile side (rounded down to a power of two, at least 8) for
    // tests, which draw small planets in many tiles; 0 restores kTileSide.
    static void SetTileSideForTests(int side);

    // The tiles that meet `drawn` (columns and rows from the bottom of a
    // width x height target drawn with fieldOfView). exact: the target fits
    // one framebuffer, whose render the tiles must match.
    CSphereTiles(const CSphereGrid& grid, int width, int height, int fieldOfView, const CPixelRect& drawn, bool exact);

    // At most how many points of the body the tiles evaluate.
    double PointsBound() const;
    // The units of status-bar progress of a tile, its rows, and of all tiles.
    static long long Units(const CPlanetModel& model, const CSphereTile& tile);
    long long ProgressUnits(const CPlanetModel& model) const;

    std::vector<CSphereTile> m_tiles;
    int m_nFbWidth = 0, m_nFbHeight = 0;  // the framebuffer the tiles need
    bool m_bShiftProjection = false;      // the tiles of a target beyond any framebuffer
};
