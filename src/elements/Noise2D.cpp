/*
 * Fills the gradient and permutation tables that the inline sampling code reads, and holds the
 * slower path for coordinates outside the int range.
 */
#include "elements/Noise2D.h"

#include <cmath>
#include <utility>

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
    // Sums such as m_permutation[b0] + y.b1 reach 255 + 255 = 510, so the repeated half spares a
    // wrap.
    for (int i = 0; i < kSize + 2; ++i) {
        m_permutation[kSize + i] = m_permutation[i];
        m_gradient[kSize + i] = m_gradient[i];
    }
    m_bGradientsFinite = true;
    for (const CPoint2D& g : m_gradient)
        m_bGradientsFinite &= std::isfinite(g.x) && std::isfinite(g.y);
}

double CNoise2D::FarNoise(double tx, double ty) const
{
    std::int64_t ix, iy;
    if (!LatticeCell(tx, ix) || !LatticeCell(ty, iy))
        return 0.0;
    return NoiseOnLines(LineOf(tx, ix), LineOf(ty, iy));
}

int CNoise2D::TurbulenceTerms(double size)
{
    int terms = 0;
    // Size 5 counts f = 1, 2 and 4, giving 3; NaN gives 0.
    for (double f = 1.0; f < size; f *= 2.0)
        ++terms;
    return terms;
}
