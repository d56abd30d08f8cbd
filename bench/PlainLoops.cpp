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

inline double Noise(const Lattice& l, double x, double y)
{
    const double tx = x + 4096.0, ty = y + 4096.0;
    const int ix = int(tx), iy = int(ty);
    const double rx0 = tx - ix, rx1 = rx0 - 1.0, ry0 = ty - iy, ry1 = ry0 - 1.0;
    const int bx0 = ix & 255, bx1 = (bx0 + 1) & 255, by0 = iy & 255, by1 = (by0 + 1) & 255;
    const int i = l.permutation[bx0], j = l.permutation[bx1];
    const Lattice::Gradient& g00 = l.gradient[l.permutation[i + by0]];
    const Lattice::Gradient& g10 = l.gradient[l.permutation[j + by0]];
    const Lattice::Gradient& g01 = l.gradient[l.permutation[i + by1]];
    const Lattice::Gradient& g11 = l.gradient[l.permutation[j + by1]];
    const double sx = rx0 * rx0 * (3.0 - 2.0 * rx0), sy = ry0 * ry0 * (3.0 - 2.0 * ry0);
    double u = g00.x * rx0 + g00.y * ry0, v = g10.x * rx1 + g10.y * ry0;
    const double a = u + sx * (v - u);
    u = g01.x * rx0 + g01.y * ry1;
    v = g11.x * rx1 + g11.y * ry1;
    const double b = u + sx * (v - u);
    return a + sy * (b - a);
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

inline int Light(double v)
{
    if (!std::isfinite(v) || v <= 0.0)
        return 0;
    return v >= 255.0 ? 255 : int(v);
}

inline float Streak(float u, float v, float d, float count, float inten)
{
    const float a = float(std::atan2(double(v), double(u)) / 3.14159265358979323846 + 1.0);
    const double x = double(count * a);
    float w = float(x - 2.0 * std::trunc(x * 0.5));  // fmod(x, 2), exactly
    if (w > 1.0f)
        w = 2.0f - w;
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
    g.centreX = (e.left + e.Width() / 2) * 0.05;
    g.centreY = (e.top + e.Height() / 2) * 0.05;
    g.rx = e.Width() * 0.025;
    g.ry = e.Height() * 0.025;
    g.intensity = p.intensity;
    g.invisibleFade = kInvisible / (std::fabs(p.intensity) + 1.0) * 0.5;
    g.octaves = 0;
    for (double f = 1.0; p.addNoise && f < p.frequency; f *= 2.0)
        ++g.octaves;
    Channels(p.colour, g.colour);
    return g;
}

void GasRow(const Gas& g, std::uint8_t* row, int y)
{
    const Gas e = g;
    const double py = (y * 0.05 - e.centreY) / e.ry, y05 = y * 0.05;
    for (int x = e.visible.x0; x < e.visible.x1; ++x) {
        const double px = (x * 0.05 - e.centreX) / e.rx;
        const double d = std::sqrt(px * px + py * py);
        if (!(d < 1.0))
            continue;
        const double fade = std::exp(-0.5 * d / (1.0 - d));
        if (fade < e.invisibleFade)
            continue;
        double sum = 0.0, f = 1.0;
        for (int i = 0; i < e.octaves; ++i, f *= 2.0)
            sum += std::fabs(Noise(*e.lattice, x * 0.05 * f, y05 * f)) / f;
        const double n = std::clamp(sum * 0.25, 0.0, 1.0);
        BlendPixel(row + 3 * x, e.colour, std::min((e.intensity + n) * fade, 1.0));
    }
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

// d, the rotation and the output scale in double; t, the rates, the
// envelope, the channel sums and the streaks in float.
void FlareRow(const Flare& flare, std::uint8_t* row, int y)
{
    const Flare f = flare;
    const double py = y - f.cy;
    for (int x = f.visible.x0; x < f.visible.x1; ++x) {
        const double px = x - f.cx;
        const double q = px * px + py * py;
        const double d = (q + std::sqrt(q)) / f.scale;
        const float t = float(1.0 / (5.0 * d + 1.0));
        const float aR = float(((f.redOn ? 0.0f : 11.0f) + 4.0f) * f.dropoff);
        const float aG = float(((f.greenOn ? 0.0f : 11.0f * t) + 4.0f) * f.dropoff);
        const float aB = float(((f.blueOn ? 0.0f : 10.0f * t) + 4.0f) * f.dropoff);
        const float g = d < 1.0 ? float(std::exp(-0.05 * d / (1.0 - d))) : 0.0f;
        float cR = float(g / (aR * d + 1.0)), cG = float(g / (aG * d + 1.0)), cB = float(g / (aB * d + 1.0));
        if (f.ringOn && d > 0.32 && d < 0.44) {
            double u = (d - 0.32) * 16.666666666666668;
            if (u > 1.0)
                u = 2.0 - u;
            const double w = u * u * (3.0 - 2.0 * u) * 0.003921569;
            cR = float(cR + f.ringRed * w);
            cG = float(cG + f.ringGreen * w);
            cB = float(cB + f.ringBlue * w);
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
