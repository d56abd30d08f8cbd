#include "elements/FractalNoise3D.h"

void CFractalNoise3D::Init(double h, double lacunarity, double octaves, double offset)
{
    m_octaves.Set(h, lacunarity, octaves, offset);
    m_noise.Init();
}

double CFractalNoise3D::Value(CPoint3D q) const
{
    const int n = m_octaves.Count();
    const double lacunarity = m_octaves.Lacunarity();
    double sum = m_octaves.Offset();
    for (int i = 0; i < n; ++i) {
        sum += m_noise.Noise(q) * m_octaves.Weight(i);
        q.x *= lacunarity;
        q.y *= lacunarity;
        q.z *= lacunarity;
    }
    const double r = m_octaves.Remainder();
    if (r > 0.0)
        sum += m_noise.Noise(q) * m_octaves.Weight(n) * r;
    return sum;
}
