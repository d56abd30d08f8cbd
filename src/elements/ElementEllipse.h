#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "elements/Color.h"
#include "image/ImageBuffer.h"

// The ellipse inscribed in an element's placement rectangle, in buffer rows
// and noise-space units of 0.05 per pixel, optionally turned by the
// element's rotation. Computed once per render; rows read it on any thread.
struct CElementEllipse {
    CPixelRect scan;  // buffer rows to visit: the rectangle, or its rotated box
    double centerX = 0, centerY = 0;  // the truncated centre, times 0.05
    double rx = 0, ry = 0;            // half-extents, in the same units
    bool rotated = false;             // only a rotation above 0 turns the ellipse
    double c = 1, s = 0;              // cos and sin of the rotation
    int cx = 0, cy = 0;               // the truncated centre, in buffer rows
    int width = 0, height = 0;        // the rectangle's
    // Offsets are (x - cx) * 0.05 from the integer difference, so that they
    // do not depend on where the rectangle lies; otherwise x * 0.05 -
    // centerX, which rounds differently at different places.
    bool anchored = false;

    // The nebula's and the vortex's: rect in image coordinates (y from the
    // top), centre the middle of its sides rounded down, turned by degrees when above 0.
    CElementEllipse(const CImageBuffer& image, const CPixelRect& rect, double degrees);
    // The star's and the gas's: unrotated, centre left + width / 2 (which
    // differs for a rectangle reaching left of the picture).
    static CElementEllipse Upright(const CImageBuffer& image, const CPixelRect& rect);

    // The vertical offset from the centre, shared by a whole row.
    double RowOffset(int y) const
    {
        return anchored ? double(std::int64_t(y) - cy) * 0.05 : y * 0.05 - centerY;
    }
    // The horizontal offset of pixel x from the centre before any turn, for
    // a kernel that knows whether its offsets are anchored.
    template <bool Anchored>
    double OffsetX(int x) const
    {
        return Anchored ? double(std::int64_t(x) - cx) * 0.05 : x * 0.05 - centerX;
    }
    // The offset of pixel x of the row at dy from the centre, turned by the
    // rotation, in units of 0.05 per pixel.
    void Turn(int x, double dy, double& tx, double& ty) const
    {
        tx = anchored ? OffsetX<true>(x) : OffsetX<false>(x);
        ty = dy;
        if (rotated) {
            const double t = tx * c + ty * s;
            ty = -tx * s + ty * c;
            tx = t;
        }
    }
    // The turned offset divided by the half-extents: its length is 1 on the
    // ellipse.
    void Normalize(int x, double dy, double& px, double& py) const
    {
        Turn(x, dy, px, py);
        px = px / rx;
        py = py / ry;
    }
};

// The colour of the concentric bands at normalised distance d: the high
// colour at the peaks of |cos|, the low colour between them. 1.570796327 is
// the quarter turn as these elements have always written it.
inline CColor BandColour(const CColor& low, const CColor& high, double frequency, double d)
{
    const double t = std::fabs(std::cos(frequency * d * 1.570796327));
    CColor colour = low;
    colour.Blend(high, t);
    return colour;
}

// True when BandChannels may stand for BandColour: a frequency this small
// keeps the cosine's argument finite, so t lies in [0, 1].
inline bool BandInRange(double frequency)
{
    return std::fabs(frequency) <= 1e300;
}

// BandColour as pixel channels (blue, green, red), for a frequency that
// BandInRange accepts.
inline std::array<int, 3> BandChannels(const std::array<int, 3>& low, const std::array<int, 3>& high,
                                       double frequency, double d)
{
    const double t = std::fabs(std::cos(frequency * d * 1.570796327));
    return {BlendInRange(low[0], high[0], t), BlendInRange(low[1], high[1], t), BlendInRange(low[2], high[2], t)};
}
