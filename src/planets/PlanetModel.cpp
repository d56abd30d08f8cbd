#include "planets/PlanetModel.h"

#include <cmath>

namespace {

// 1 - 0.8 in double precision, the base of the gain curve, and the factor
// of its exponent: close to log2(10), but written to the last digit as the
// gain curve has always used it.
constexpr double kGainBase = 1.0 - 0.8;
constexpr double kLog2E = 3.3219280944898872;

// The point of the plane through p at right angles to p (t . p = 1), chosen
// by which components of p are exactly zero.
void TangentPoint(const float p[3], float t[3])
{
    const float x = p[0], y = p[1], z = p[2];
    if (z != 0.0f) {
        t[0] = 1.0f, t[1] = 1.0f, t[2] = (1.0f - x - y) / z;
    } else if (y != 0.0f) {
        t[0] = 1.0f, t[1] = (1.0f - x) / y, t[2] = 1.0f;
    } else if (x != 0.0f) {
        t[0] = 1.0f / x, t[1] = 1.0f, t[2] = 1.0f;
    } else {
        t[0] = 1.0f, t[1] = 1.0f, t[2] = 1.0f;
    }
}

float Displacement(int mode, float c)
{
    switch (mode) {
    case CPlanetModel::kBumpGain:
        if (c < 0.5f)
            return float(0.25 * std::pow(0.5 / c, std::log(kGainBase) * kLog2E));
        return float(0.5 - 0.25 * std::pow(2.0 - 2.0 * c, -std::log(kGainBase) * kLog2E));
    case CPlanetModel::kBumpPeriodic:
        return float(0.5 * std::cos(double(c) * double(12.56637f)));
    default:
        return c;
    }
}

}  // namespace

void CPlanetModel::PerturbNormal(CSurfacePoint& point, float height) const
{
    if (m_nBumpMode < kBumpGain || m_nBumpMode > kBumpRamp)
        return;
    const float* p = point.m_position;
    float t[3];
    TangentPoint(p, t);
    const float length = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    for (float& v : t)
        v = v / length;
    const float c = (height + 1.0f) * 0.5f;
    const float d = Displacement(m_nBumpMode, c);
    for (int i = 0; i < 3; ++i)
        point.m_normal[i] = point.m_normal[i] + d * (t[i] - p[i]);
}

CColor CPlanetModel::QuarterOf(const CColor& color)
{
    return CColor(int(color.Red() * 0.25), int(color.Green() * 0.25), int(color.Blue() * 0.25));
}

void CPlanetModel::LoadDefaults(const std::string& section)
{
    TakeValues([&](CPlanetModel& model) { LoadParameters(m_parameters, section, model); });
}

void CPlanetModel::SaveDefaults(const std::string& section) const
{
    SaveParameters(m_parameters, section, *this);
}

void CPlanetModel::SetBuiltinDefaults()
{
    TakeValues([&](CPlanetModel& model) { SetParameterDefaults(m_parameters, model); });
}
