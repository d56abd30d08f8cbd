#pragma once

// Hand-written loops that compute the nebula, the gas, the vortex and the
// lens flare with the same arithmetic as the elements, each as one function
// over a row with its noise inlined and its constants folded, and nothing
// but a struct of values prepared once per picture. They are what the
// elements' kernels are measured against; a test holds them to the
// elements' bytes, so a faster plain loop cannot come from other arithmetic.
//
// Rows are buffer rows (y from the bottom) of a 24-bit picture, three bytes
// per pixel in the order blue, green, red. Rectangles are given in image
// coordinates (y from the top) as a placement gives them.

#include <cstddef>
#include <cstdint>

#include "image/PixelRect.h"

namespace plain {

// The pixels a loop writes into.
struct Picture {
    std::uint8_t* pixels;
    std::size_t stride;
    int width, height;

    std::uint8_t* Row(int y) const { return pixels + std::size_t(y) * stride; }
};

// 256 unit gradients and a shuffled permutation, both repeated once and by
// two entries more, drawn from the process-wide generator (768 draws).
struct Lattice {
    struct Gradient {
        double x, y;
    } gradient[514];
    int permutation[514];
};
void BuildLattice(Lattice& lattice);

// The part of a scan rectangle (buffer rows) that lies in the picture.
struct Visible {
    int x0, x1, y0, y1;
};

struct NebulaParameters {
    double intensity = 0.5, dropoff = 0.5, frequency = 2.0, rotation = 45.0;
    std::uint32_t high = 3083512, low = 15342308;  // COLORREF
};
struct Nebula {
    const Lattice* lattice;
    Visible visible;
    double centreX, centreY, rx, ry, c, s;
    bool rotated;
    double intensity, dropoff, frequency;
    int low[3], high[3];  // blue, green, red
};
Nebula PrepareNebula(const NebulaParameters& p, const Lattice& lattice, const Picture& picture,
                     const CPixelRect& rect);
void NebulaRow(const Nebula& n, std::uint8_t* row, int y);

struct GasParameters {
    double intensity = 0.35, frequency = 8.0;
    bool addNoise = true;
    std::uint32_t colour = 13645776;  // COLORREF
    // The turbulence follows the element's size and place rather than the picture.
    bool scaleDetail = false;
};
struct Gas {
    const Lattice* lattice;
    Visible visible;
    int cx, cy;
    double centreX, centreY, rx, ry;
    double intensity, invisibleFade;
    int octaves;  // turbulence terms: the powers of two below the frequency (times the size factor)
    int colour[3];
    bool scaleDetail;
    double detailScale, shiftX, shiftY;  // noise point = offset * detailScale + shift
};
Gas PrepareGas(const GasParameters& p, const Lattice& lattice, const Picture& picture, const CPixelRect& rect);
void GasRow(const Gas& g, std::uint8_t* row, int y);

struct VortexParameters {
    double intensity = 0.5, dropoff = 0.5, frequency = 2.0, swirl = 1.0, innerRadius = 0.1, rotation = 45.0;
    std::uint32_t high = 3083512, low = 15342308;  // COLORREF
};
struct Vortex {
    const Lattice* lattice;
    Visible visible;
    double centreX, centreY, rx, ry, c, s;
    bool rotated;
    double intensity, dropoff, frequency, swirl, innerRadius, edge;
    int low[3], high[3];
};
Vortex PrepareVortex(const VortexParameters& p, const Lattice& lattice, const Picture& picture,
                     const CPixelRect& rect);
void VortexRow(const Vortex& v, std::uint8_t* row, int y);

struct FlareParameters {
    double intensity = 0.8, dropoff = 8.0, primaryInten = 0.1;
    bool redOn = true, greenOn = false, blueOn = false, secondary = true, ringOn = true;
    int primaryStreaks = 4;
};
struct Flare {
    Visible visible;
    int cx, cy;
    double scale, dropoff, output;
    bool redOn, greenOn, blueOn, ringOn, secondary;
    int primaryStreaks;
    float primaryCount, secondaryCount, primaryInten, secondaryInten;
    double ringRed, ringGreen, ringBlue;
};
Flare PrepareFlare(const FlareParameters& p, const Picture& picture, const CPixelRect& rect);
void FlareRow(const Flare& f, std::uint8_t* row, int y);

// Every visible row, one after the other.
template <class Prepared, class RowFunction>
void RenderRows(const Prepared& prepared, const Picture& picture, RowFunction row)
{
    for (int y = prepared.visible.y0; y < prepared.visible.y1; ++y)
        row(prepared, picture.Row(y), y);
}

}  // namespace plain
