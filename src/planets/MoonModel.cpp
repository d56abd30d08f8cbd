/*
 * Colours the sphere a point at a time. Noise at the point goes through a sine; the side of the
 * maria threshold it falls on picks the colour, and its place on that side sets the brightness.
 * The same sine is then the height by which the normal is bent.
 */
#include "planets/MoonModel.h"

#include <array>
#include <cmath>

#include "host/SettingsStore.h"

namespace {

// trunc(c * k) kept to a byte; k is NaN or beyond 1 only for thresholds
// edited by hand into the settings.
int Shade(int c, double k)
{
    const double v = c * k;
    // Written as a negation so that NaN also gives 0; converting NaN to int is undefined.
    if (!(v > 0.0))
        return 0;
    return v >= 255.0 ? 255 : int(v);
}

// Models keep a span over this table, so it must outlive them.
constexpr std::array<CElementParameter, 6> kParameters = {{
    {.key = "Craters", .member = PlanetMember(&CMoonModel::m_nCraters), .builtin = 0,
     .help = "Kept in the settings; changes nothing in the picture."},
    {.key = "BumpMap", .member = PlanetMember(&CPlanetModel::m_nBumpMode), .builtin = 0, .ranged = true,
     .minimum = 0, .maximum = 2, .help = "Lets the light bring out the relief."},
    {.key = "MariaColor", .member = PlanetMember(&CMoonModel::m_mariaColor), .builtin = 8421504,
     .help = "The colour of the maria."},
    {.key = "HighlandColor", .member = PlanetMember(&CMoonModel::m_highlandColor), .builtin = 12632256,
     .help = "The colour of the highlands."},
    {.key = "Fractal", .member = PlanetMember(&CPlanetModel::m_dFractalDimension), .builtin = 1.0,
     .ranged = true, .minimum = 0, .maximum = 1, .help = "The roughness of the surface."},
    {.key = "Maria", .member = PlanetMember(&CMoonModel::m_fMariaThreshold), .builtin = 0.1, .ranged = true,
     .minimum = 0, .maximum = 1, .scale = {.offset = -1, .toShown = 0.5, .fromShown = 2, .single = true},
     .help = "How much of the surface is dark plain."},
}};

}  // namespace

CMoonModel::CMoonModel() : CSurfaceNoiseModel(0.0, &CMoonModel::m_mariaColor)
{
    // Must come first: the defaults are read through this span.
    m_parameters = kParameters;
    CMoonModel::SetBuiltinDefaults();
}

std::span<const CElementParameter> MoonParameters()
{
    return kParameters;
}

void CMoonModel::ComputeSurface(CSurfacePoint& point) const
{
    const CPoint3D q = {point.m_position[0] + 1.0, point.m_position[1] + 1.0, point.m_position[2] + 1.0};
    const double v = m_surfaceNoise.Value(q);
    const float s = float(std::sin(v * 6.283185005187988));
    // The darkest shade of either ramp; with a bump mode the ramp is narrower, 0.8 to 1.
    const float b = m_nBumpMode != kBumpOff ? 0.8f : 0.5f;
    const float m = m_fMariaThreshold;
    double k;
    // Strict, so a threshold of 1 never gets here to divide by zero. With m 0.1, b 0.5 and s 0.55,
    // k is 0.5 + 0.45 / 0.9 * 0.5 = 0.75, and a channel of 192 becomes 144.
    if (s > m) {
        point.m_color = m_highlandColor;
        k = b + (double(s) - m) / (1.0 - m) * (1.0 - b);
    } else {
        point.m_color = m_mariaColor;
        // With the threshold at -1 a sine of exactly -1 has no place on the
        // ramp (0 / 0); it gets the darkest shade, where the ramp starts.
        k = m == -1.0f ? double(b) : b + (double(s) + 1.0) / (double(m) + 1.0) * (1.0 - b);
    }
    const CColor c = point.m_color;
    point.m_color.SetRGB(Shade(c.Red(), k), Shade(c.Green(), k), Shade(c.Blue(), k));
    // PerturbNormal adds to the normal already there, so it has to be set first.
    point.SetNormalToPosition();
    PerturbNormal(point, s);
}
