#include "elements/Noise2D.h"

#include <cmath>
#include <utility>

#include "elements/LatticeCell.h"
#include "elements/Random.h"

void CNoise2D::Init()
{
    for (int i = 0; i < kSize; ++i) {
        m_permutation[i] = i;
        double a = RandomSigned();
        double b = RandomSigned();
        double length = std::sqrt(b * b + a * a);
        m_gradient[i] = {b / length, a / length};
    }
    for (int i = 0; i < kSize; ++i)
        std::swap(m_permutation[i], m_permutation[RandomInt(kSize)]);
    for (int i = 0; i < kSize + 2; ++i) {
        m_permutation[kSize + i] = m_permutation[i];
        m_gradient[kSize + i] = m_gradient[i];
    }
}

double CNoise2D::Noise(double x, double y) const
{
    // Shifted by 4096, the coordinates are positive, so the integer
    // conversion is the floor; the lattice wraps every 256.
    const double tx = x + 4096.0, ty = y + 4096.0;
    std::int64_t ix, iy;
    if (!LatticeCell(tx, ix) || !LatticeCell(ty, iy))
        return 0.0;
    const double rx0 = tx - double(ix), rx1 = rx0 - 1.0;
    const double ry0 = ty - double(iy), ry1 = ry0 - 1.0;
    const int bx0 = int(ix & 255), bx1 = (bx0 + 1) & 255;
    const int by0 = int(iy & 255), by1 = (by0 + 1) & 255;

    const int i = m_permutation[bx0], j = m_permutation[bx1];
    const int b00 = m_permutation[i + by0], b10 = m_permutation[j + by0];
    const int b01 = m_permutation[i + by1], b11 = m_permutation[j + by1];

    const double sx = rx0 * rx0 * (3.0 - 2.0 * rx0);
    const double sy = ry0 * ry0 * (3.0 - 2.0 * ry0);

    double u = m_gradient[b00].x * rx0 + m_gradient[b00].y * ry0;
    double v = m_gradient[b10].x * rx1 + m_gradient[b10].y * ry0;
    const double a = u + sx * (v - u);
    u = m_gradient[b01].x * rx0 + m_gradient[b01].y * ry1;
    v = m_gradient[b11].x * rx1 + m_gradient[b11].y * ry1;
    const double b = u + sx * (v - u);
    return a + sy * (b - a);
}

double CNoise2D::Turbulence(const CPoint2D& point, double size) const
{
    double sum = 0.0;
    for (double f = 1.0; f < size; f *= 2.0)
        sum += std::fabs(Noise(point.x * f, point.y * f)) / f;
    return sum;
}
