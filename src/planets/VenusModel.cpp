#include "planets/VenusModel.h"

#include <algorithm>
#include <cmath>

#include "host/SettingsStore.h"

CVenusModel::CVenusModel()
{
    CVenusModel::SetBuiltinDefaults();
    m_nRing = 0;
}

void CVenusModel::InitNoise()
{
    m_surfaceNoise.Init(m_dFractalDimension, 2.0, 8.0, 0.5);
}

void CVenusModel::SetBuiltinDefaults()
{
    m_cloudColor.SetRGB(255, 255, 255);
    m_surfaceColor.SetRGB(191, 63, 0);
    m_bCoriolis = 1;
    m_dFractalDimension = 0.5;
    InitNoise();
    m_rimColor = QuarterOf(CColor(255, 255, 255));
}

void CVenusModel::Prepare()
{
    // Same parameters, so the octave weights come out as they were; only the
    // lattice changes.
    InitNoise();
}

void CVenusModel::LoadDefaults(const std::string& section)
{
    m_bCoriolis = Profile().GetProfileInt(section, "Coriolis", 1);
    const std::uint32_t cloud = std::uint32_t(Profile().GetProfileInt(section, "CloudColor", 16777215));
    m_cloudColor.SetColorRef(cloud);
    m_rimColor = QuarterOf(CColor(cloud, true));
    m_surfaceColor.SetColorRef(std::uint32_t(Profile().GetProfileInt(section, "SurfaceColor", 16319)));
    m_dFractalDimension = GetProfileReal(section, "Fractal", "0.5");
    InitNoise();
}

void CVenusModel::SaveDefaults(const std::string& section) const
{
    Profile().WriteProfileInt(section, "Coriolis", m_bCoriolis);
    Profile().WriteProfileInt(section, "CloudColor", int(ColorRefOf(m_cloudColor)));
    Profile().WriteProfileInt(section, "SurfaceColor", int(ColorRefOf(m_surfaceColor)));
    WriteProfileReal(section, "Fractal", m_dFractalDimension);
}

void CVenusModel::ComputeSurface(CSurfacePoint& point) const
{
    const double x = point.m_position[0], y = point.m_position[1], z = point.m_position[2];
    const double a = y * 6.283185308;
    const double s = std::sin(a), c = std::cos(a);
    CPoint3D q;
    if (m_bCoriolis)
        q = {x * c - s * y + 1.0, x * s + c * y + 1.0, z};
    else
        q = {x + 1.0, y + 1.0, z + 1.0};
    const double v = m_surfaceNoise.Value(q);
    const double t = v < 0.0 ? 0.0 : std::min(v, 1.0);
    point.m_color = m_cloudColor;
    point.m_color.Blend(m_surfaceColor, t);
    point.SetNormalToPosition();
}
