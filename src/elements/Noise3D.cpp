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
    for (int i = 0; i < kTableSize; ++i) {
        m_gradientX[i] = m_gradient[i].x;
        m_gradientY[i] = m_gradient[i].y;
        m_gradientZ[i] = m_gradient[i].z;
    }
}

double CNoise3D::FarNoise(const CPoint3D& t) const
{
    std::int64_t ix, iy, iz;
    if (!LatticeCell(t.x, ix) || !LatticeCell(t.y, iy) || !LatticeCell(t.z, iz))
        return 0.0;
    return NoiseInCell(t, ix, iy, iz);
}

namespace {

// Where the second and third components are sampled, relative to the first.
// Noise moves its point by 4096, a whole number of lattice periods, so
// without these the three samples would come from one place and the vector
// would always point along the diagonal. No coordinate is a multiple of the
// 256-unit period or near another, so the three places are unrelated.
constexpr CPoint3D kSecondSample{31.416, 47.853, 12.793};
constexpr CPoint3D kThirdSample{-65.27, 21.19, 83.61};

}  // namespace

double CNoise3D::NoiseNear(CPoint3D& point, const CPoint3D& offset) const
{
    CPoint3D sample{point.x + offset.x, point.y + offset.y, point.z + offset.z};
    point.x += 4096.0;
    point.y += 4096.0;
    point.z += 4096.0;
    return Noise(sample);
}

CPoint3D CNoise3D::VectorNoise(CPoint3D& point) const
{
    const double a = Noise(point);
    const double b = NoiseNear(point, kSecondSample);
    const double c = NoiseNear(point, kThirdSample);
    return {2.0 * a - 1.0, 2.0 * b - 1.0, 2.0 * c - 1.0};
}
