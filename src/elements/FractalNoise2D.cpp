#include "elements/FractalNoise2D.h"

#include <algorithm>
#include <cmath>

namespace {

CFractalNoise2D::Octaves OctavesOf(const COctaveWeights& weights)
{
    CFractalNoise2D::Octaves octaves;
    std::copy(weights.Weights().begin(), weights.Weights().end(), octaves.weight.begin());
    octaves.count = weights.Count();
    octaves.remainder = weights.Remainder();
    octaves.lacunarity = weights.Lacunarity();
    octaves.offset = weights.Offset();
    return octaves;
}

}  // namespace

void CFractalNoise2D::Init(double h, double lacunarity, double octaves, double offset)
{
    m_octaves.Set(h, lacunarity, octaves, offset);
    m_own = OctavesOf(m_octaves);
    m_noise.Init();
}

CFractalNoise2D::Octaves CFractalNoise2D::Extended(double octaves) const
{
    COctaveWeights weights;
    weights.Set(m_octaves.H(), m_octaves.Lacunarity(), octaves, m_octaves.Offset());
    return OctavesOf(weights);
}

bool CFractalNoise2D::ProvesRange(double extent, const Octaves& octaves) const
{
    // Each term is a noise value (below 2 in magnitude) times a weight, and
    // the partial octave's share is at most 1: with weights and offset below
    // 1e300 no sum of 66 terms overflows.
    constexpr double kLargest = 1e300;
    if (!m_noise.GradientsFinite() || !(std::fabs(octaves.offset) < kLargest))
        return false;
    const double growth = std::max(1.0, std::fabs(octaves.lacunarity));
    double reach = extent;
    for (int i = 0; i <= octaves.count; ++i, reach *= growth)
        if (!FitsIntLattice(reach) || !(std::fabs(octaves.weight[i]) < kLargest))
            return false;
    return true;
}
