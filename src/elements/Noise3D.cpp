#include "elements/Noise3D.h"

#include <cmath>
#include <utility>

#include "elements/Random.h"

void CNoise3D::Init()
{
    for (int i = 0; i < kSize; ++i) {
        m_permutation[i] = i;
        double a = RandomSigned();
        double b = RandomSigned();
        double c = RandomSigned();
        double length = std::sqrt(c * c + b * b + a * a);
        m_gradient[i] = {c / length, b / length, a / length};
    }
    for (int i = 0; i < kSize; ++i)
        std::swap(m_permutation[i], m_permutation[RandomInt(kSize)]);
    for (int i = 0; i < kSize + 2; ++i) {
        m_permutation[kSize + i] = m_permutation[i];
        m_gradient[kSize + i] = m_gradient[i];
    }
}

double CNoise3D::FarNoise(const CPoint3D& t) const
{
    std::int64_t ix, iy, iz;
    if (!LatticeCell(t.x, ix) || !LatticeCell(t.y, iy) || !LatticeCell(t.z, iz))
        return 0.0;
    return NoiseInCell(t, ix, iy, iz);
}

CPoint3D CNoise3D::VectorNoise(CPoint3D& point) const
{
    const double a = Noise(point);
    const double b = Noise(point);
    const double c = Noise(point);
    return {2.0 * a - 1.0, 2.0 * b - 1.0, 2.0 * c - 1.0};
}
