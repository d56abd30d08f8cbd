/*
 * Surface points are coloured one at a time: a fractal height compared with the sea level sends
 * the point to ColorLand or ColorWater, clouds are blended over the result, and the same height
 * then perturbs the normal. The noises must be initialised first, which the constructor and
 * Prepare do in a fixed order because each Init draws from the random sequence. ValuesTaken
 * rebuilds the two noises that depend on adjustable parameters.
 */
#include "planets/EarthModel.h"

#include <array>
#include <cmath>

#include "elements/Random.h"
#include "host/SettingsStore.h"

const std::uint32_t CEarthModel::kClimateKnots[kKnotCount] = {
    0x00466987, 0x00B0C6D7, 0x000780B4, 0x0078B3D8, 0x0006597D, 0x00326F74, 0x00296362, 0x00275045,
    0x003C643C, 0x00507E50, 0x00766A4B, 0x00738161, 0x00FFD2D2, 0x00FFFFFF, 0x00FFFFFF,
};

namespace {
// Without a stored value the coverage reads as 0.3, not its built-in 0.25.
// The dialog shows the sea level, the ice caps and the coverage in single
// precision, the sea level's line written from the shown value 1.
constexpr std::array<CElementParameter, 7> kParameters = {{
    {.key = "SeaLevel", .member = PlanetMember(&CEarthModel::m_fSeaLevel), .builtin = 0.16,
     .scale = {.offset = -0.8, .toShown = 0.625, .fromShown = 1.6, .single = true, .anchor = 1},
     .help = "How much of the planet is water."},
    {.key = "Clouds", .member = PlanetMember(&CEarthModel::m_bClouds), .builtin = 1,
     .help = "Switches the clouds on."},
    {.key = "IceCaps", .member = PlanetMember(&CEarthModel::m_fIceCaps), .builtin = 0.8,
     .scale = {.single = true},
     .help = "The polar ice: how far from the equator, 0 to 1, the sea starts to freeze."},
    {.key = "CloudCoverage", .member = PlanetMember(&CEarthModel::m_dCloudCoverage), .builtin = 0.25,
     .loadDefault = "0.3", .scale = {.single = true}, .help = "How much of the sky the clouds cover."},
    {.key = "Fractal", .member = PlanetMember(&CPlanetModel::m_dFractalDimension), .builtin = 1.0,
     .ranged = true, .minimum = 0, .maximum = 1, .help = "The roughness of the coastlines."},
    {.key = "CloudFractal", .member = PlanetMember(&CEarthModel::m_dCloudFractal), .builtin = 1.0,
     .ranged = true, .minimum = 0, .maximum = 1, .help = "How rough the clouds are."},
    {.key = "Climate", .member = PlanetMember(&CEarthModel::m_dClimate), .builtin = 0.6, .ranged = true,
     .minimum = 0, .maximum = 1, .help = "Shifts the land from desert and forest toward snow; 0 is warmest."},
}};
}  // namespace

std::span<const CElementParameter> EarthParameters()
{
    return kParameters;
}

CEarthModel::CEarthModel()
{
    m_parameters = kParameters;
    // The order fixes which random numbers each lattice receives.
    m_climateNoise.Init(0.7, 2.0, 6.0, 0.0);
    m_distortion.Init();
    // Prepare draws the climate lattice anew. The earlier draw above still matters, because it
    // moves the random sequence from which m_distortion is then filled.
    CEarthModel::Prepare();
    m_colorSpline.SetKnots(kKnotCount, kClimateKnots);
    CEarthModel::SetBuiltinDefaults();
    m_nBumpMode = kBumpRamp;
    m_nRing = 1;
}

void CEarthModel::InitLandscape()
{
    m_landscapeNoise.Init(m_dFractalDimension, 2.0, 8.0, 0.0);
}

void CEarthModel::InitClouds()
{
    // The coverage is handed over here as the noise's offset, so a changed m_dCloudCoverage shows
    // only after this has run again.
    m_cloudNoise.Init(m_dCloudFractal, 2.0, 8.0, m_dCloudCoverage);
}

void CEarthModel::SetBuiltinDefaults()
{
    m_rimColor.SetRGB(32, 64, 128);
    CPlanetModel::SetBuiltinDefaults();
}

void CEarthModel::ValuesTaken()
{
    InitLandscape();
    InitClouds();
}

void CEarthModel::Prepare()
{
    // The same parameters give the same octave weights; only the lattices
    // are redrawn, in this order, then the cloud offset.
    InitLandscape();
    m_climateNoise.Init(0.7, 2.0, 6.0, 0.0);
    InitClouds();
    const double u = RandomUnit();
    m_cloudOffset = {u, u, u};
}

void CEarthModel::ColorLand(CSurfacePoint& point, const CPoint3D& q, float h, float ay) const
{
    const float v = float(m_climateNoise.Value(q) * 0.5);
    // 5 % of the altitude plus the latitude; the product is formed in double
    // precision with the single-precision 0.1.
    const float e = float(double(h + 1.0f) * 0.5 * double(0.1f) + double(ay));
    // A larger climate value gives a smaller exponent, which lifts c toward the snow end of the
    // knots. With h = 0 and ay = 0.5, e is 0.55: climate 0.6 gives an exponent near 1.70 and c
    // near 0.36, climate 0.9 an exponent near 0.35 and c near 0.81.
    float c = float(std::pow(double(e), std::log(m_dClimate) * -3.3219280944898872));
    // In warm climates the noise enters twice, here and in t, so the colours scatter more widely
    // around the latitude's own.
    if (m_dClimate < 0.4)
        c = c + v;
    const float t = c + v;
    point.m_color.SetColorRef(m_colorSpline.Evaluate(t));
}

void CEarthModel::ColorWater(CSurfacePoint& point, const CPoint3D& q, float h, float ay) const
{
    point.m_color.SetRGB(31, 77, 153);
    // The blend weight follows the height: 0 at h = -1, and 0.58 at the default sea level of 0.16.
    point.m_color.Blend(CColor(0, 14, 187), (h + 1.0f) * 0.5f);
    // The second test also keeps the divisor below above zero, as long as ay is at most 1.
    if (m_fIceCaps > 0.0f && m_fIceCaps < ay) {
        const float w = (ay - m_fIceCaps) / (1.0f - m_fIceCaps);
        const double n = m_climateNoise.Value(q);
        // The ice edge is ragged because the noise must exceed a limit that falls toward the pole.
        // With caps at 0.8, ay = 0.9 gives w = 0.5, so noise beyond 0.1 either way freezes; right
        // at the edge w is near 0 and hardly any does.
        if (std::fabs(n) * w > 0.05)
            point.m_color.SetRGB(255, 255, 255);
    }
}

void CEarthModel::AddClouds(CSurfacePoint& point, CPoint3D q) const
{
    // q is a copy, so these shifts do not reach the caller's point.
    q.x += m_cloudOffset.x;
    q.y += m_cloudOffset.y;
    q.z += m_cloudOffset.z;
    const CPoint3D d = m_distortion.VectorNoise(q);  // moves q by 12288 on every axis
    q.x += d.x;
    q.y += d.y;
    q.z += d.z;
    const double cl = m_cloudNoise.Value(q);
    // The noise value is itself the blend weight; at zero or below the sky stays clear.
    if (cl > 0.0)
        point.m_color.Blend(CColor(255, 255, 255), cl);
}

void CEarthModel::ComputeSurface(CSurfacePoint& point) const
{
    // On a unit sphere this moves each coordinate from -1..1 to 0..2, so the noises are read at
    // non-negative places.
    const CPoint3D q = {point.m_position[0] + 1.0, point.m_position[1] + 1.0, point.m_position[2] + 1.0};
    const float ay = std::fabs(point.m_position[1]);
    const double height = m_landscapeNoise.Value(q);
    const float h = float(height);
    // Compared in double precision, before the rounding to h; a height equal to the sea level
    // counts as water.
    if (height > double(m_fSeaLevel))
        ColorLand(point, q, h, ay);
    else
        ColorWater(point, q, h, ay);
    if (m_bClouds)
        AddClouds(point, q);
    // The plain normal has to be set before PerturbNormal tilts it. The bump uses the landscape
    // height even under clouds.
    point.SetNormalToPosition();
    PerturbNormal(point, h);
}
