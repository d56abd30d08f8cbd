#include "planets/EarthModel.h"

#include <cmath>

#include "elements/Random.h"
#include "host/SettingsStore.h"

const std::uint32_t CEarthModel::kClimateKnots[kKnotCount] = {
    0x00466987, 0x00B0C6D7, 0x000780B4, 0x0078B3D8, 0x0006597D, 0x00326F74, 0x00296362, 0x00275045,
    0x003C643C, 0x00507E50, 0x00766A4B, 0x00738161, 0x00FFD2D2, 0x00FFFFFF, 0x00FFFFFF,
};

CEarthModel::CEarthModel()
{
    // The order fixes which random numbers each lattice receives.
    m_climateNoise.Init(0.7, 2.0, 6.0, 0.0);
    m_distortion.Init();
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
    m_cloudNoise.Init(m_dCloudFractal, 2.0, 8.0, m_dCloudCoverage);
}

void CEarthModel::SetBuiltinDefaults()
{
    m_rimColor.SetRGB(32, 64, 128);
    m_fSeaLevel = 0.16f;
    m_fIceCaps = 0.8f;
    m_bClouds = 1;
    m_dFractalDimension = 1.0;
    InitLandscape();
    m_dCloudFractal = 1.0;
    m_dCloudCoverage = 0.25;
    InitClouds();
    m_dClimate = 0.6;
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

void CEarthModel::LoadDefaults(const std::string& section)
{
    m_fSeaLevel = float(GetProfileReal(section, "SeaLevel", "0.16"));
    m_bClouds = Profile().GetProfileInt(section, "Clouds", 1);
    m_fIceCaps = float(GetProfileReal(section, "IceCaps", "0.8"));
    m_dCloudCoverage = GetProfileReal(section, "CloudCoverage", "0.3");
    m_dFractalDimension = GetProfileReal(section, "Fractal", "1.0");
    m_dCloudFractal = GetProfileReal(section, "CloudFractal", "1.0");
    m_dClimate = GetProfileReal(section, "Climate", "0.6");
    InitLandscape();
    InitClouds();
}

void CEarthModel::SaveDefaults(const std::string& section) const
{
    // "%f" and "%lf" format a double alike.
    WriteProfileReal(section, "SeaLevel", double(m_fSeaLevel));
    Profile().WriteProfileInt(section, "Clouds", m_bClouds);
    WriteProfileReal(section, "IceCaps", double(m_fIceCaps));
    WriteProfileReal(section, "CloudCoverage", m_dCloudCoverage);
    WriteProfileReal(section, "Fractal", m_dFractalDimension);
    WriteProfileReal(section, "CloudFractal", m_dCloudFractal);
    WriteProfileReal(section, "Climate", m_dClimate);
}

void CEarthModel::ColorLand(CSurfacePoint& point, const CPoint3D& q, float h, float ay) const
{
    const float v = float(m_climateNoise.Value(q) * 0.5);
    // 5 % of the altitude plus the latitude; the product is formed in double
    // precision with the single-precision 0.1.
    const float e = float(double(h + 1.0f) * 0.5 * double(0.1f) + double(ay));
    float c = float(std::pow(double(e), std::log(m_dClimate) * -3.3219280944898872));
    if (m_dClimate < 0.4)
        c = c + v;
    const float t = c + v;
    point.m_color.SetColorRef(m_colorSpline.Evaluate(t));
}

void CEarthModel::ColorWater(CSurfacePoint& point, const CPoint3D& q, float h, float ay) const
{
    point.m_color.SetRGB(31, 77, 153);
    point.m_color.Blend(CColor(0, 14, 187), (h + 1.0f) * 0.5f);
    if (m_fIceCaps > 0.0f && m_fIceCaps < ay) {
        const float w = (ay - m_fIceCaps) / (1.0f - m_fIceCaps);
        const double n = m_climateNoise.Value(q);
        if (std::fabs(n) * w > 0.05)
            point.m_color.SetRGB(255, 255, 255);
    }
}

void CEarthModel::AddClouds(CSurfacePoint& point, CPoint3D q) const
{
    q.x += m_cloudOffset.x;
    q.y += m_cloudOffset.y;
    q.z += m_cloudOffset.z;
    const CPoint3D d = m_distortion.VectorNoise(q);  // moves q by 12288 on every axis
    q.x += d.x;
    q.y += d.y;
    q.z += d.z;
    const double cl = m_cloudNoise.Value(q);
    if (cl > 0.0)
        point.m_color.Blend(CColor(255, 255, 255), cl);
}

void CEarthModel::ComputeSurface(CSurfacePoint& point) const
{
    const CPoint3D q = {point.m_position[0] + 1.0, point.m_position[1] + 1.0, point.m_position[2] + 1.0};
    const float ay = std::fabs(point.m_position[1]);
    const double height = m_landscapeNoise.Value(q);
    const float h = float(height);
    if (height > double(m_fSeaLevel))
        ColorLand(point, q, h, ay);
    else
        ColorWater(point, q, h, ay);
    if (m_bClouds)
        AddClouds(point, q);
    point.SetNormalToPosition();
    PerturbNormal(point, h);
}
