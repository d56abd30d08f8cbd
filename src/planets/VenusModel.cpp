/*
 * Colours points of the unit sphere as a cloudy planet. Each point is shifted, after an optional
 * rotation about z that grows with its height, and looked up in the base class's noise, whose
 * value sets the blend of the two colours. The base class builds that noise in Prepare and
 * ValuesTaken, so one of them has to run before points are computed.
 */
#include "planets/VenusModel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/SettingsStore.h"

namespace {
constexpr std::array<CElementParameter, 4> kParameters = {{
    {.key = "Coriolis", .member = PlanetMember(&CVenusModel::m_bCoriolis), .builtin = 1,
     .help = "Twists the cloud bands by latitude."},
    {.key = "CloudColor", .member = PlanetMember(&CVenusModel::m_cloudColor), .builtin = 16777215,
     .help = "The colour of the clouds."},
    {.key = "SurfaceColor", .member = PlanetMember(&CVenusModel::m_surfaceColor), .builtin = 16319,
     .help = "The colour of the surface where the clouds open."},
    {.key = "Fractal", .member = PlanetMember(&CPlanetModel::m_dFractalDimension), .builtin = 0.5,
     .ranged = true, .minimum = 0, .maximum = 1, .help = "How rough the clouds are."},
}};
}  // namespace

std::span<const CElementParameter> VenusParameters()
{
    return kParameters;
}

CVenusModel::CVenusModel() : CSurfaceNoiseModel(0.5, &CVenusModel::m_cloudColor)
{
    m_parameters = kParameters;
    CVenusModel::SetBuiltinDefaults();
    m_nRing = 0;
}

void CVenusModel::ComputeSurface(CSurfacePoint& point) const
{
    const double x = point.m_position[0], y = point.m_position[1], z = point.m_position[2];
    // One full turn per unit of y: at y = 0.25 the angle is a quarter turn, and (x, y) becomes
    // (-y, x) before the shift.
    const double a = y * 6.283185308;
    const double s = std::sin(a), c = std::cos(a);
    CPoint3D q;
    if (m_bCoriolis)
        q = {x * c - s * y + 1.0, x * s + c * y + 1.0, z};
    else
        q = {x + 1.0, y + 1.0, z + 1.0};
    const double v = m_surfaceNoise.Value(q);
    // Noise outside 0 to 1 is cut off: -0.2 gives t = 0 and 1.4 gives t = 1.
    const double t = v < 0.0 ? 0.0 : std::min(v, 1.0);
    point.m_color = m_cloudColor;
    point.m_color.Blend(m_surfaceColor, t);
    point.SetNormalToPosition();
}
