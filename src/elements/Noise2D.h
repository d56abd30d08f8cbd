#pragma once

#include <cmath>
#include <cstdint>

#include "elements/LatticeCell.h"
#include "elements/Point2D.h"

// Gradient noise on a 256 x 256 lattice of random unit gradients, evaluated
// with the s-curve 3t^2 - 2t^3. Zero at every lattice point, roughly in
// [-1, 1], repeating every 256 units. Init draws 768 numbers from the
// process-wide generator, so the same seed builds the same lattice; Noise is
// const and allocates nothing.
class CNoise2D {
public:
    static constexpr int kSize = 256;
    static constexpr int kTableSize = kSize + kSize + 2;

    // Builds both tables from the generator; must run before Noise.
    void Init();
    double Noise(double x, double y) const;
    // Noise for coordinates whose magnitude FitsIntLattice: the same value
    // without the range test.
    double NoiseInRange(double x, double y) const;
    // False when a gradient is not finite (two zero draws give 0 / 0), where
    // the noise can be NaN; set by Init.
    bool GradientsFinite() const { return m_bGradientsFinite; }

    // Sum of |Noise(p * f)| / f for f = 1, 2, 4, ... below size.
    double Turbulence(const CPoint2D& point, double size) const;
    // How many terms Turbulence sums for size: 0 to 1024.
    static int TurbulenceTerms(double size);
    // Turbulence of that many terms for a point whose coordinates times the
    // last f FitsIntLattice.
    double TurbulenceInRange(const CPoint2D& point, int terms) const;

private:
    // The noise at the shifted coordinates tx, ty in the cell ix, iy.
    double NoiseInCell(double tx, double ty, std::int64_t ix, std::int64_t iy) const;
    double FarNoise(double tx, double ty) const;

    CPoint2D m_gradient[kTableSize];
    int m_permutation[kTableSize];
    bool m_bGradientsFinite = false;
};

// Inline: the fractal sums and the renderers call it once per octave and pixel.
inline double CNoise2D::NoiseInCell(double tx, double ty, std::int64_t ix, std::int64_t iy) const
{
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

inline double CNoise2D::NoiseInRange(double x, double y) const
{
    // Shifted by 4096, the coordinates are positive, so the integer
    // conversion is the floor; the lattice wraps every 256.
    const double tx = x + 4096.0, ty = y + 4096.0;
    return NoiseInCell(tx, ty, int(tx), int(ty));
}

inline double CNoise2D::Noise(double x, double y) const
{
    const double tx = x + 4096.0, ty = y + 4096.0;
    if (InIntRange(tx) && InIntRange(ty)) [[likely]]
        return NoiseInCell(tx, ty, int(tx), int(ty));
    return FarNoise(tx, ty);
}

// Inline, like Noise: the gas calls it once per pixel.
inline double CNoise2D::Turbulence(const CPoint2D& point, double size) const
{
    double sum = 0.0;
    for (double f = 1.0; f < size; f *= 2.0)
        sum += std::fabs(Noise(point.x * f, point.y * f)) / f;
    return sum;
}

inline double CNoise2D::TurbulenceInRange(const CPoint2D& point, int terms) const
{
    double sum = 0.0, f = 1.0;
    for (int i = 0; i < terms; ++i, f *= 2.0)
        sum += std::fabs(NoiseInRange(point.x * f, point.y * f)) / f;
    return sum;
}
