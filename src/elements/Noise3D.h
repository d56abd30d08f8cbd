#pragma once

#include <cstdint>

#include "elements/LatticeCell.h"
#include "elements/Point3D.h"

// Gradient noise on a 256^3 lattice of random unit gradients. Noise shifts
// the caller's point by 4096 on every axis in place: sixteen whole periods,
// so a second call on the same point gives the same value, but the fractal
// sum scales the shifted point and so samples each octave elsewhere. Init
// draws 1024 numbers from the generator.
class CNoise3D {
public:
    static constexpr int kSize = 256;
    static constexpr int kTableSize = kSize + kSize + 2;

    void Init();
    // point is moved by +4096 on each axis.
    double Noise(CPoint3D& point) const;
    // Three noise values from three unrelated places of the lattice near
    // point, each mapped to 2n - 1; point ends 12288 higher on each axis, as
    // after three Noise calls.
    CPoint3D VectorNoise(CPoint3D& point) const;

private:
    static double Lerp(double t, double u, double v) { return u + t * (v - u); }
    static double Dot(const CPoint3D& g, double x, double y, double z) { return g.x * x + g.y * y + g.z * z; }
    // The noise at the shifted point t in the cell ix, iy, iz.
    double NoiseInCell(const CPoint3D& t, std::int64_t ix, std::int64_t iy, std::int64_t iz) const;
    double FarNoise(const CPoint3D& t) const;
    // Noise at point + offset (shifted as Noise shifts), while point itself
    // moves by 4096 on each axis as a Noise call would move it.
    double NoiseNear(CPoint3D& point, const CPoint3D& offset) const;

    CPoint3D m_gradient[kTableSize];
    int m_permutation[kTableSize];
};

// Inline: the fractal sums and the planet models call it once per octave and point.
inline double CNoise3D::NoiseInCell(const CPoint3D& t, std::int64_t ix, std::int64_t iy, std::int64_t iz) const
{
    const double rx0 = t.x - double(ix), rx1 = rx0 - 1.0;
    const double ry0 = t.y - double(iy), ry1 = ry0 - 1.0;
    const double rz0 = t.z - double(iz), rz1 = rz0 - 1.0;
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

inline double CNoise3D::Noise(CPoint3D& point) const
{
    point.x += 4096.0;
    point.y += 4096.0;
    point.z += 4096.0;
    if (InIntRange(point.x) && InIntRange(point.y) && InIntRange(point.z)) [[likely]]
        return NoiseInCell(point, int(point.x), int(point.y), int(point.z));
    return FarNoise(point);
}
