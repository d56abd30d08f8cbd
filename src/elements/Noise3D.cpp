#include "elements/Noise3D.h"

#include <cmath>
#include <utility>

#include "elements/LatticeCell.h"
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

namespace {

inline double Lerp(double t, double u, double v)
{
    return u + t * (v - u);
}

inline double Dot(const CPoint3D& g, double x, double y, double z)
{
    return g.x * x + g.y * y + g.z * z;
}

}  // namespace

double CNoise3D::Noise(CPoint3D& point) const
{
    point.x += 4096.0;
    point.y += 4096.0;
    point.z += 4096.0;
    std::int64_t ix, iy, iz;
    if (!LatticeCell(point.x, ix) || !LatticeCell(point.y, iy) || !LatticeCell(point.z, iz))
        return 0.0;
    const double rx0 = point.x - double(ix), rx1 = rx0 - 1.0;
    const double ry0 = point.y - double(iy), ry1 = ry0 - 1.0;
    const double rz0 = point.z - double(iz), rz1 = rz0 - 1.0;
    const int bx0 = int(ix & 255), bx1 = (bx0 + 1) & 255;
    const int by0 = int(iy & 255), by1 = (by0 + 1) & 255;
    const int bz0 = int(iz & 255), bz1 = (bz0 + 1) & 255;

    const int i = m_permutation[bx0], j = m_permutation[bx1];
    const int b00 = m_permutation[i + by0], b10 = m_permutation[j + by0];
    const int b01 = m_permutation[i + by1], b11 = m_permutation[j + by1];

    const double sx = rx0 * rx0 * (3.0 - 2.0 * rx0);
    const double sy = ry0 * ry0 * (3.0 - 2.0 * ry0);
    const double sz = rz0 * rz0 * (3.0 - 2.0 * rz0);

    double a = Lerp(sx, Dot(m_gradient[b00 + bz0], rx0, ry0, rz0), Dot(m_gradient[b10 + bz0], rx1, ry0, rz0));
    double b = Lerp(sx, Dot(m_gradient[b01 + bz0], rx0, ry1, rz0), Dot(m_gradient[b11 + bz0], rx1, ry1, rz0));
    const double c = Lerp(sy, a, b);
    a = Lerp(sx, Dot(m_gradient[b00 + bz1], rx0, ry0, rz1), Dot(m_gradient[b10 + bz1], rx1, ry0, rz1));
    b = Lerp(sx, Dot(m_gradient[b01 + bz1], rx0, ry1, rz1), Dot(m_gradient[b11 + bz1], rx1, ry1, rz1));
    const double d = Lerp(sy, a, b);
    return Lerp(sz, c, d);
}

CPoint3D CNoise3D::VectorNoise(CPoint3D& point) const
{
    const double a = Noise(point);
    const double b = Noise(point);
    const double c = Noise(point);
    return {2.0 * a - 1.0, 2.0 * b - 1.0, 2.0 * c - 1.0};
}
