#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Noise at a point Noise has already shifted, every coordinate of which
    // the caller has made sure lies inside the int range: the same bits,
    // without the range checks, for the fractal sums' octaves.
    double ShiftedNoiseInRange(double x, double y, double z) const;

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
    // The gradients again, one table per component: the gradients of a
    // cell's two z layers are neighbours, gradient[k] and gradient[k + 1]
    // (the second half repeats the first), so each component of both loads
    // as one pair.
    double m_gradientX[kTableSize], m_gradientY[kTableSize], m_gradientZ[kTableSize];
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

inline double CNoise3D::ShiftedNoiseInRange(double x, double y, double z) const
{
#if defined(__SSE2__)
    // The arithmetic of NoiseInCell, operation for operation, with x beside
    // y and the lower z layer beside the upper one in two-lane registers.
    // The cell's second index on each axis is the first plus one, wrapped
    // by the repeated halves of the tables, so (bx0 + 1) & 255 and the
    // like need no masking. The coordinates lie in the int range, so their
    // truncation to int and back is exact.
    const __m128d t = _mm_set_pd(y, x);
    const __m128i cell = _mm_cvttpd_epi32(t);
    const int bx0 = _mm_cvtsi128_si32(cell) & 255;
    const int by0 = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, 1)) & 255;
    const int iz = int(z), bz0 = iz & 255;
    const __m128d r0 = _mm_sub_pd(t, _mm_cvtepi32_pd(cell));
    const __m128d r1 = _mm_sub_pd(r0, _mm_set1_pd(1.0));
    const __m128d s = _mm_mul_pd(_mm_mul_pd(r0, r0), _mm_sub_pd(_mm_set1_pd(3.0), _mm_mul_pd(_mm_set1_pd(2.0), r0)));
    const double rz0 = z - double(iz), rz1 = rz0 - 1.0;
    const double sz = rz0 * rz0 * (3.0 - 2.0 * rz0);
    const __m128d rz = _mm_set_pd(rz1, rz0);

    const int i = m_permutation[bx0], j = m_permutation[bx0 + 1];
    const int k00 = m_permutation[i + by0] + bz0, k01 = m_permutation[i + by0 + 1] + bz0;
    const int k10 = m_permutation[j + by0] + bz0, k11 = m_permutation[j + by0 + 1] + bz0;
    // Gradient k and k + 1 dotted with (rx, ry, rz0) and (rx, ry, rz1).
    auto dot = [&](int k, __m128d rx, __m128d ry) {
        const __m128d gx = _mm_loadu_pd(m_gradientX + k), gy = _mm_loadu_pd(m_gradientY + k);
        const __m128d gz = _mm_loadu_pd(m_gradientZ + k);
        return _mm_add_pd(_mm_add_pd(_mm_mul_pd(gx, rx), _mm_mul_pd(gy, ry)), _mm_mul_pd(gz, rz));
    };
    auto lerp = [](__m128d f, __m128d u, __m128d v) { return _mm_add_pd(u, _mm_mul_pd(f, _mm_sub_pd(v, u))); };
    const __m128d rx0 = _mm_unpacklo_pd(r0, r0), ry0 = _mm_unpackhi_pd(r0, r0);
    const __m128d rx1 = _mm_unpacklo_pd(r1, r1), ry1 = _mm_unpackhi_pd(r1, r1);
    const __m128d sx = _mm_unpacklo_pd(s, s), sy = _mm_unpackhi_pd(s, s);
    const __m128d a = lerp(sx, dot(k00, rx0, ry0), dot(k10, rx1, ry0));
    const __m128d b = lerp(sx, dot(k01, rx0, ry1), dot(k11, rx1, ry1));
    const __m128d cd = lerp(sy, a, b);
    return Lerp(sz, _mm_cvtsd_f64(cd), _mm_cvtsd_f64(_mm_unpackhi_pd(cd, cd)));
#else
    return NoiseInCell({x, y, z}, int(x), int(y), int(z));
#endif
}
