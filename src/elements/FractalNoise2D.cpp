#include "elements/FractalNoise2D.h"

#include <algorithm>
#include <cmath>

void CFractalNoise2D::Init(double h, double lacunarity, double octaves, double offset)
{
    m_octaves.Set(h, lacunarity, octaves, offset);
    std::copy(Weights().begin(), Weights().end(), m_weight.begin());
    m_noise.Init();
}

bool CFractalNoise2D::ProvesRange(double extent) const
{
    // Each term is a noise value (below 2 in magnitude) times a weight, and
    // the partial octave's share is at most 1: with weights and offset below
    // 1e300 no sum of 66 terms overflows.
    constexpr double kLargest = 1e300;
    if (!m_noise.GradientsFinite() || !(std::fabs(m_octaves.Offset()) < kLargest))
        return false;
    const int n = m_octaves.Count();
    const double growth = std::max(1.0, std::fabs(m_octaves.Lacunarity()));
    double reach = extent;
    for (int i = 0; i <= n; ++i, reach *= growth)
        if (!FitsIntLattice(reach) || !(std::fabs(m_weight[i]) < kLargest))
            return false;
    return true;
}
