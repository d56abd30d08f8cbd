#include "planets/MoonModel.h"

#include <cmath>

#include "host/SettingsStore.h"

namespace {

// trunc(c * k) kept to a byte; k is NaN or beyond 1 only for thresholds
// edited by hand into the settings.
int Shade(int c, double k)
{
    const double v = c * k;
    if (!(v > 0.0))
        return 0;
    return v >= 255.0 ? 255 : int(v);
}

}  // namespace

CMoonModel::CMoonModel()
{
    CMoonModel::SetBuiltinDefaults();
}

void CMoonModel::InitNoise()
{
    m_surfaceNoise.Init(m_dFractalDimension, 2.0, 8.0, 0.0);
}

void CMoonModel::SetBuiltinDefaults()
{
    m_mariaColor.SetRGB(128, 128, 128);
    m_highlandColor.SetRGB(192, 192, 192);
    m_nCraters = 0;
    m_nBumpMode = kBumpOff;
    m_dFractalDimension = 1.0;
    InitNoise();
    m_fMariaThreshold = 0.1f;
    m_rimColor = QuarterOf(CColor(128, 128, 128));
}

void CMoonModel::Prepare()
{
    InitNoise();
}

void CMoonModel::LoadDefaults(const std::string& section)
{
    m_nCraters = Profile().GetProfileInt(section, "Craters", 0);
    const std::uint32_t maria = std::uint32_t(Profile().GetProfileInt(section, "MariaColor", 8421504));
    m_mariaColor.SetColorRef(maria);
    m_rimColor = QuarterOf(CColor(maria, true));
    m_highlandColor.SetColorRef(std::uint32_t(Profile().GetProfileInt(section, "HighlandColor", 12632256)));
    m_nBumpMode = Profile().GetProfileInt(section, "BumpMap", 0);
    m_dFractalDimension = GetProfileReal(section, "Fractal", "1.0");
    m_fMariaThreshold = float(GetProfileReal(section, "Maria", "0.1"));
    InitNoise();
}

void CMoonModel::SaveDefaults(const std::string& section) const
{
    Profile().WriteProfileInt(section, "Craters", m_nCraters);
    Profile().WriteProfileInt(section, "BumpMap", m_nBumpMode);
    Profile().WriteProfileInt(section, "MariaColor", int(ColorRefOf(m_mariaColor)));
    Profile().WriteProfileInt(section, "HighlandColor", int(ColorRefOf(m_highlandColor)));
    WriteProfileReal(section, "Fractal", m_dFractalDimension);
    WriteProfileReal(section, "Maria", double(m_fMariaThreshold));
}

void CMoonModel::ComputeSurface(CSurfacePoint& point) const
{
    const CPoint3D q = {point.m_position[0] + 1.0, point.m_position[1] + 1.0, point.m_position[2] + 1.0};
    const double v = m_surfaceNoise.Value(q);
    const float s = float(std::sin(v * 6.283185005187988));
    const float b = m_nBumpMode != kBumpOff ? 0.8f : 0.5f;
    const float m = m_fMariaThreshold;
    double k;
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
    point.SetNormalToPosition();
    PerturbNormal(point, s);
}
