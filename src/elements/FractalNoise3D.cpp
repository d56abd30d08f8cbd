#include "elements/FractalNoise3D.h"

#include <algorithm>
#include <cmath>

namespace {

// A start coordinate below the returned magnitude keeps every octave's
// shifted coordinate inside the int range: octave i samples q_i + 4096 with
// q_0 the start and q_(i+1) = (q_i + 4096) * lacunarity, so
// |q_i + 4096| <= |l|^i |q_0| + 4096 (1 + |l| + ... + |l|^i). Measured
// against 99% of 2^31, which leaves far more room than the rounding of the
// octaves can take. Not positive when no start is safe.
double InRangeStart(double lacunarity, int evaluations)
{
    const double limit = 0.99 * 2147483648.0, l = std::fabs(lacunarity);
    double scale = 1.0, shift = 4096.0, start = limit;
    for (int i = 0; i < evaluations; ++i) {
        const double bound = (limit - shift) / scale;
        if (!(bound >= start))
            start = bound;  // NaN too: a lacunarity of NaN or infinity is never safe
        scale *= l;
        shift = shift * l + 4096.0;
    }
    return start > 0.0 ? start : -1.0;
}

}  // namespace

void CFractalNoise3D::Init(double h, double lacunarity, double octaves, double offset)
{
    m_octaves.Set(h, lacunarity, octaves, offset);
    std::copy(Weights().begin(), Weights().end(), m_weight.begin());
    m_noise.Init();
    m_dInRangeStart = InRangeStart(lacunarity, m_octaves.Count() + (m_octaves.Remainder() > 0.0 ? 1 : 0));
}

double CFractalNoise3D::Value(CPoint3D q) const
{
    const double safe = m_dInRangeStart;
    if (std::fabs(q.x) < safe && std::fabs(q.y) < safe && std::fabs(q.z) < safe)
        return InRangeValue(q.x, q.y, q.z);
    const int n = m_octaves.Count();
    const double lacunarity = m_octaves.Lacunarity();
    double sum = m_octaves.Offset();
    for (int i = 0; i < n; ++i) {
        sum += m_noise.Noise(q) * m_weight[i];
        q.x *= lacunarity;
        q.y *= lacunarity;
        q.z *= lacunarity;
    }
    const double r = m_octaves.Remainder();
    if (r > 0.0)
        sum += m_noise.Noise(q) * m_weight[n] * r;
    return sum;
}

double CFractalNoise3D::InRangeValue(double x, double y, double z) const
{
    const int n = m_octaves.Count();
    const double lacunarity = m_octaves.Lacunarity();
    double sum = m_octaves.Offset();
    for (int i = 0; i < n; ++i) {
        x += 4096.0;
        y += 4096.0;
        z += 4096.0;
        sum += m_noise.ShiftedNoiseInRange(x, y, z) * m_weight[i];
        x *= lacunarity;
        y *= lacunarity;
        z *= lacunarity;
    }
    const double r = m_octaves.Remainder();
    if (r > 0.0)
        sum += m_noise.ShiftedNoiseInRange(x + 4096.0, y + 4096.0, z + 4096.0) * m_weight[n] * r;
    return sum;
}
