#include "PlainLoops.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "elements/DesignElement.h"
#include "elements/Random.h"

namespace plain {

namespace {

constexpr double kInvisible = 1.0 / 512.0;  // below it an opacity moves no channel
constexpr double kQuarterTurn = 1.570796327;
constexpr double kHalfTurn = 3.141592654;
constexpr int kMaxOctaves = 40;  // more reach past the int lattice from any picture

void Channels(std::uint32_t colorRef, int out[3])
{
    out[0] = int((colorRef >> 16) & 0xFF);
    out[1] = int((colorRef >> 8) & 0xFF);
    out[2] = int(colorRef & 0xFF);
}

Visible VisiblePart(const CPixelRect& scan, const Picture& picture)
{
    Visible v{std::max(scan.left, 0), std::min(scan.right, picture.width), std::max(scan.top, 0),
              std::min(scan.bottom, picture.height)};
    if (v.x0 >= v.x1 || v.y0 > v.y1)
        v.y1 = v.y0;
    return v;
}

CPixelRect BufferRows(const CPixelRect& rect, const Picture& picture)
{
    CPixelRect e(rect.left, picture.height - rect.bottom, rect.right, picture.height - rect.top);
    e.Normalize();
    return e;
}

// What one coordinate fixes of a noise sample: its offsets in the cell, its
// lattice rows and its s-curve. A row's samples share their y line.
struct Line {
    double r0, r1, s;
    int b0, b1;
};

inline Line LineAt(double coordinate)
{
    const double t = coordinate + 4096.0;
    const int i = int(t);
    Line l;
    l.r0 = t - i;
    l.r1 = l.r0 - 1.0;
    l.b0 = i & 255;
    l.b1 = (l.b0 + 1) & 255;
    l.s = l.r0 * l.r0 * (3.0 - 2.0 * l.r0);
    return l;
}

inline double NoiseOnLines(const Lattice& l, const Line& x, const Line& y)
{
    const int i = l.permutation[x.b0], j = l.permutation[x.b1];
    const Lattice::Gradient& g00 = l.gradient[l.permutation[i + y.b0]];
    const Lattice::Gradient& g10 = l.gradient[l.permutation[j + y.b0]];
    const Lattice::Gradient& g01 = l.gradient[l.permutation[i + y.b1]];
    const Lattice::Gradient& g11 = l.gradient[l.permutation[j + y.b1]];
    double u = g00.x * x.r0 + g00.y * y.r0, v = g10.x * x.r1 + g10.y * y.r0;
    const double a = u + x.s * (v - u);
    u = g01.x * x.r0 + g01.y * y.r1;
    v = g11.x * x.r1 + g11.y * y.r1;
    const double b = u + x.s * (v - u);
    return a + y.s * (b - a);
}

// The gradients of a cell of a row, whose y line is fixed: their x
// components and the y products, which stay for every sample of the cell.
struct Cell {
    int ix;
    double gx00, gx10, gx01, gx11, c00, c10, c01, c11;
};

inline Cell CellOf(const Lattice& l, int ix, const Line& y)
{
    const int b0 = ix & 255, b1 = (b0 + 1) & 255;
    const int i = l.permutation[b0], j = l.permutation[b1];
    const Lattice::Gradient& g00 = l.gradient[l.permutation[i + y.b0]];
    const Lattice::Gradient& g10 = l.gradient[l.permutation[j + y.b0]];
    const Lattice::Gradient& g01 = l.gradient[l.permutation[i + y.b1]];
    const Lattice::Gradient& g11 = l.gradient[l.permutation[j + y.b1]];
    return {ix, g00.x, g10.x, g01.x, g11.x, g00.y * y.r0, g10.y * y.r0, g01.y * y.r1, g11.y * y.r1};
}

// The noise at x on the row of cell's line, the cell brought up to date
// first: NoiseOnLines with what the cell fixes kept from its last sample.
inline double NoiseInCell(const Lattice& l, double x, const Line& y, Cell& cell)
{
    const double t = x + 4096.0;
    const int ix = int(t);
    if (ix != cell.ix)
        cell = CellOf(l, ix, y);
    const double r0 = t - ix, r1 = r0 - 1.0, s = r0 * r0 * (3.0 - 2.0 * r0);
    double u = cell.gx00 * r0 + cell.c00, v = cell.gx10 * r1 + cell.c10;
    const double a = u + s * (v - u);
    u = cell.gx01 * r0 + cell.c01;
    v = cell.gx11 * r1 + cell.c11;
    const double b = u + s * (v - u);
    return a + y.s * (b - a);
}

inline double Noise(const Lattice& l, double x, double y)
{
    return NoiseOnLines(l, LineAt(x), LineAt(y));
}

// H 1, lacunarity 2, offset 0: octave i weighs 2^-i. Doubling is exact, and
// the offset's 0 + n is n.
template <int Octaves>
inline double Fractal(const Lattice& l, double x, double y)
{
    double sum = Noise(l, x, y), w = 1.0;
    for (int i = 1; i < Octaves; ++i) {
        x *= 2.0;
        y *= 2.0;
        w *= 0.5;
        sum += Noise(l, x, y) * w;
    }
    return sum;
}

inline int Blend(int c, int o, double t)
{
    return std::min(255, c + int((o - c) * t));
}

inline void BlendPixel(std::uint8_t* p, const int colour[3], double a)
{
    for (int k = 0; k < 3; ++k)
        p[k] = std::uint8_t(Blend(p[k], colour[k], a));
}

inline void Band(const int low[3], const int high[3], double frequency, double d, int out[3])
{
    const double t = std::fabs(std::cos(frequency * d * kQuarterTurn));
    for (int k = 0; k < 3; ++k)
        out[k] = Blend(low[k], high[k], t);
}

// The channel light truncated and kept to 0..255, and 0 when not finite:
// the clamps select rather than branch, and an infinity is the one value
// they would keep that must give 0.
inline int Light(double v)
{
    const double kept = std::min(v > 0.0 ? v : 0.0, 255.0);
    return std::fabs(v) == HUGE_VAL ? 0 : int(kept);
}

inline float Streak(float u, float v, float d, float count, float inten)
{
    const float a = float(std::atan2(double(v), double(u)) / 3.14159265358979323846 + 1.0);
    const double x = double(count * a);
    const float r = float(x - 2.0 * std::trunc(x * 0.5));  // fmod(x, 2), exactly
    const float w = std::min(r, 2.0f - r);  // the triangle: 2 - r above 1, without a branch
    const float light = w * w * w * w / (2.0f * d + 1.0f) * inten;
    return light > 0.0f ? light : 0.0f;
}

// The centre, half-extents, rotation and scan of the nebula and the vortex.
template <class Prepared>
void RotatedEllipse(Prepared& out, double rotation, const Picture& picture, const CPixelRect& rect)
{
    const CPixelRect e = BufferRows(rect, picture);
    out.rotated = rotation > 0.0;
    out.visible =
        VisiblePart(out.rotated ? CDesignElement::RotatedBoundingBox(e, rotation) : e, picture);
    out.centreX = FloorCentre(e.left, e.right) * 0.05;
    out.centreY = FloorCentre(e.top, e.bottom) * 0.05;
    out.rx = (e.right - e.left) * 0.025;
    out.ry = (e.bottom - e.top) * 0.025;
    const double theta = rotation * 0.017453292522222223;
    out.c = std::cos(theta);
    out.s = std::sin(theta);
}

// What the nebula and the vortex share: the turned ellipse and the bands.
template <class Prepared, class Parameters>
Prepared PrepareBanded(const Parameters& p, const Lattice& lattice, const Picture& picture, const CPixelRect& rect)
{
    Prepared out{};
    out.lattice = &lattice;
    RotatedEllipse(out, p.rotation, picture, rect);
    out.intensity = p.intensity;
    out.dropoff = p.dropoff;
    out.frequency = p.frequency;
    Channels(p.low, out.low);
    Channels(p.high, out.high);
    return out;
}

template <class Prepared>
inline double Distance(const Prepared& e, int x, int y, double& px, double& py)
{
    px = x * 0.05 - e.centreX;
    py = y * 0.05 - e.centreY;
    if (e.rotated) {
        const double tx = px * e.c + py * e.s;
        py = -px * e.s + py * e.c;
        px = tx;
    }
    px = px / e.rx;
    py = py / e.ry;
    return std::sqrt(px * px + py * py);
}

}  // namespace

void BuildLattice(Lattice& l)
{
    for (int i = 0; i < 256; ++i) {
        l.permutation[i] = i;
        const double a = RandomSigned(), b = RandomSigned();
        const double length = std::sqrt(b * b + a * a);
        l.gradient[i] = {b / length, a / length};
    }
    for (int i = 0; i < 256; ++i)
        std::swap(l.permutation[i], l.permutation[RandomInt(256)]);
    for (int i = 0; i < 258; ++i) {
        l.permutation[256 + i] = l.permutation[i];
        l.gradient[256 + i] = l.gradient[i];
    }
}

Nebula PrepareNebula(const NebulaParameters& p, const Lattice& lattice, const Picture& picture,
                     const CPixelRect& rect)
{
    return PrepareBanded<Nebula>(p, lattice, picture, rect);
}

void NebulaRow(const Nebula& n, std::uint8_t* row, int y)
{
    const Nebula e = n;
    for (int x = e.visible.x0; x < e.visible.x1; ++x) {
        double px, py;
        const double d = Distance(e, x, y, px, py);
        if (!(d < 1.0))
            continue;
        const double fade = std::exp(-(e.dropoff / (1.0 - d)) * d);
        if (fade < kInvisible)
            continue;
        const double v = std::clamp(Fractal<5>(*e.lattice, x * 0.05, y * 0.05) + e.intensity, 0.0, 1.0);
        int colour[3];
        Band(e.low, e.high, e.frequency, d, colour);
        BlendPixel(row + 3 * x, colour, std::min(v * fade, 1.0));
    }
}

Gas PrepareGas(const GasParameters& p, const Lattice& lattice, const Picture& picture, const CPixelRect& rect)
{
    Gas g{};
    g.lattice = &lattice;
    const CPixelRect e = BufferRows(rect, picture);
    g.visible = VisiblePart(e, picture);
    g.cx = e.left + e.Width() / 2;
    g.cy = e.top + e.Height() / 2;
    g.centreX = g.cx * 0.05;
    g.centreY = g.cy * 0.05;
    g.rx = e.Width() * 0.025;
    g.ry = e.Height() * 0.025;
    g.intensity = p.intensity;
    g.invisibleFade = kInvisible / (std::fabs(p.intensity) + 1.0) * 0.5;
    g.scaleDetail = p.scaleDetail;
    const double k = std::sqrt(double(e.Width()) * double(e.Height())) / 128.0;
    g.detailScale = 1.0 / k;
    g.shiftX = 0.025 * g.detailScale + 1.0 / 3.0;
    g.shiftY = 0.025 * g.detailScale + 2.0 / 3.0;
    const double size = p.scaleDetail ? p.frequency * std::max(1.0, k) : p.frequency;
    g.octaves = 0;
    for (double f = 1.0; p.addNoise && f < size && g.octaves < kMaxOctaves; f *= 2.0)
        ++g.octaves;
    Channels(p.colour, g.colour);
    return g;
}

namespace {

// The gas's row for an intensity of 0 or more, which keeps the opacity in
// [0, 1] so that a blend needs no clamp. What is fixed for the row is
// computed before it: the vertical offset and its square, and each
// octave's noise line; a row that misses the ellipse is left at once. The
// turbulence multiplies by the octave's exact power of a half instead of
// dividing by its power of two.
template <bool ScaleDetail>
void GasRowOf(const Gas& g, std::uint8_t* row, int y)
{
    const Gas e = g;  // a copy the pixel stores cannot alias
    const Lattice& l = *e.lattice;
    const double ty = ScaleDetail ? double(std::int64_t(y) - e.cy) * 0.05 : y * 0.05 - e.centreY;
    const double py = ty / e.ry, py2 = py * py;
    if (!(py2 < 1.0))
        return;  // px^2 + py^2 >= 1 for every pixel, or NaN
    Line lines[kMaxOctaves];
    Cell cells[kMaxOctaves];
    const double ny = ScaleDetail ? ty * e.detailScale + e.shiftY : y * 0.05;
    double f = 1.0;
    for (int i = 0; i < e.octaves; ++i, f *= 2.0) {
        lines[i] = LineAt(ny * f);
        cells[i] = CellOf(l, 0, lines[i]);
    }
    for (int x = e.visible.x0; x < e.visible.x1; ++x) {
        const double tx = ScaleDetail ? double(std::int64_t(x) - e.cx) * 0.05 : x * 0.05 - e.centreX;
        const double px = tx / e.rx;
        const double d = std::sqrt(px * px + py2);
        if (!(d < 1.0))
            continue;
        const double fade = std::exp(-0.5 * d / (1.0 - d));
        if (fade < e.invisibleFade)
            continue;
        const double nx = ScaleDetail ? tx * e.detailScale + e.shiftX : x * 0.05;
        double sum = 0.0, scale = 1.0, weight = 1.0;
        for (int i = 0; i < e.octaves; ++i, scale *= 2.0, weight *= 0.5)
            sum += std::fabs(NoiseInCell(l, nx * scale, lines[i], cells[i])) * weight;
        const double n = std::min(sum * 0.25, 1.0);
        const double a = std::min((e.intensity + n) * fade, 1.0);
        std::uint8_t* p = row + 3 * x;
        for (int k = 0; k < 3; ++k)
            p[k] = std::uint8_t(p[k] + int((e.colour[k] - p[k]) * a));
    }
}

}  // namespace

void GasRow(const Gas& g, std::uint8_t* row, int y)
{
    if (g.scaleDetail)
        GasRowOf<true>(g, row, y);
    else
        GasRowOf<false>(g, row, y);
}

Vortex PrepareVortex(const VortexParameters& p, const Lattice& lattice, const Picture& picture,
                     const CPixelRect& rect)
{
    Vortex v = PrepareBanded<Vortex>(p, lattice, picture, rect);
    v.swirl = p.swirl;
    v.innerRadius = p.innerRadius;
    const double r1 = p.innerRadius + 0.025;
    v.edge = std::exp(-(p.dropoff / (1.0 - r1)) * r1);
    return v;
}

void VortexRow(const Vortex& v, std::uint8_t* row, int y)
{
    const Vortex e = v;
    for (int x = e.visible.x0; x < e.visible.x1; ++x) {
        double px, py;
        const double d = Distance(e, x, y, px, py);
        if (!(d < 1.0))
            continue;
        const bool onRamp = std::fabs(d - e.innerRadius) < 0.025;
        if (!onRamp && d < e.innerRadius)
            continue;
        const double fade = onRamp ? 0.0 : std::exp(-(e.dropoff / (1.0 - d)) * d);
        if (!onRamp && fade < kInvisible)
            continue;
        const double q = 1.0 - d;
        const double phi = (1.0 - q * q * q) * e.swirl * kHalfTurn + kHalfTurn;
        const double cphi = std::cos(phi), sphi = std::sin(phi);
        const double tx = px * cphi - py * sphi, ty = px * sphi + py * cphi;
        const double value = std::min(std::fabs(Fractal<8>(*e.lattice, 5.0 * tx, 5.0 * ty) + e.intensity), 1.0);
        int colour[3];
        Band(e.low, e.high, e.frequency, d, colour);
        const double a = onRamp ? (d - e.innerRadius + 0.025) * 20.0 * e.edge * value : std::min(value * fade, 1.0);
        BlendPixel(row + 3 * x, colour, a);
    }
}

Flare PrepareFlare(const FlareParameters& p, const Picture& picture, const CPixelRect& rect)
{
    Flare f{};
    const CPixelRect e = BufferRows(rect, picture);
    f.visible = VisiblePart(e, picture);
    f.cx = FloorCentre(e.left, e.right);
    f.cy = FloorCentre(e.top, e.bottom);
    const int r = std::min(e.Width() / 2, e.Height() / 2);
    f.scale = r + double(r) * r;
    f.dropoff = p.dropoff;
    f.output = p.intensity * 255.0;
    f.redOn = p.redOn;
    f.greenOn = p.greenOn;
    f.blueOn = p.blueOn;
    f.ringOn = p.ringOn;
    f.secondary = p.secondary;
    f.primaryStreaks = p.primaryStreaks;
    f.primaryCount = float(p.primaryStreaks);
    f.secondaryCount = float(2 * std::int64_t(p.primaryStreaks) + 1);
    f.primaryInten = float(p.primaryInten);
    f.secondaryInten = float(p.primaryInten * 0.25);
    f.ringRed = p.redOn ? 40 : 5;
    f.ringGreen = p.greenOn ? 40 : 10;
    f.ringBlue = p.blueOn ? 40 : 5;
    return f;
}

// For a dropoff of 0 or more. d, the rotation and the output scale in
// double; t, the rates, the envelope, the channel sums and the streaks in
// float. The red rate is fixed for the picture and py^2 for the row.
void FlareRow(const Flare& flare, std::uint8_t* row, int y)
{
    const Flare f = flare;
    const double py = y - f.cy, py2 = py * py;
    const float aR = float(((f.redOn ? 0.0f : 11.0f) + 4.0f) * f.dropoff);
    for (int x = f.visible.x0; x < f.visible.x1; ++x) {
        const double px = x - f.cx;
        const double q = px * px + py2;
        const double d = (q + std::sqrt(q)) / f.scale;
        // Beyond the glow its envelope is 0, and so, with no rate below 0,
        // is each channel's glow: the rates and divisions are left out.
        float cR = 0.0f, cG = 0.0f, cB = 0.0f;
        if (d < 1.0) {
            const float t = float(1.0 / (5.0 * d + 1.0));
            const float aG = float(((f.greenOn ? 0.0f : 11.0f * t) + 4.0f) * f.dropoff);
            const float aB = float(((f.blueOn ? 0.0f : 10.0f * t) + 4.0f) * f.dropoff);
            const float g = float(std::exp(-0.05 * d / (1.0 - d)));
            cR = float(g / (aR * d + 1.0));
            cG = float(g / (aG * d + 1.0));
            cB = float(g / (aB * d + 1.0));
            if (f.ringOn && d > 0.32 && d < 0.44) {
                double u = (d - 0.32) * 16.666666666666668;
                if (u > 1.0)
                    u = 2.0 - u;
                const double w = u * u * (3.0 - 2.0 * u) * 0.003921569;
                cR = float(cR + f.ringRed * w);
                cG = float(cG + f.ringGreen * w);
                cB = float(cB + f.ringBlue * w);
            }
        }
        if (f.primaryStreaks > 0) {
            const float df = float(d);
            float light = Streak(float(0.7071067812 * (px - py)), float(0.7071067812 * (px + py)), df,
                                 f.primaryCount, f.primaryInten);
            cR += light;
            cG += light;
            cB += light;
            if (f.secondary) {
                const float s = Streak(float(px), float(py), df, f.secondaryCount, f.secondaryInten);
                cR += s;
                cG += s;
                cB += s;
            }
        }
        std::uint8_t* p = row + 3 * x;
        p[0] = std::uint8_t(std::min(255, p[0] + Light(cB * f.output)));
        p[1] = std::uint8_t(std::min(255, p[1] + Light(cG * f.output)));
        p[2] = std::uint8_t(std::min(255, p[2] + Light(cR * f.output)));
    }
}

}  // namespace plain
