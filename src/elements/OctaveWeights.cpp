/*
 * Turns a fractal sum's parameters into a bounded octave count and weight table.
 */
#include "elements/OctaveWeights.h"

#include <cmath>

void COctaveWeights::Set(double h, double lacunarity, double octaves, double offset)
{
    m_dH = h;
    m_dLacunarity = lacunarity;
    constexpr double kMost = kMaxOctaves;
    // The negated test also sends NaN to 0, before int() meets it.
    m_nOctaves = !(octaves > 0.0) ? 0 : octaves >= kMost ? kMaxOctaves : int(octaves);
    m_dOctaves = octaves > kMost ? kMost : octaves;
    m_dOffset = offset;
    // One extra weight for the partial octave: 2.5 octaves give three.
    m_weights.assign(std::size_t(m_nOctaves) + 1, 0.0);
    double f = 1.0;
    for (int i = 0; i <= m_nOctaves; ++i) {
        m_weights[i] = std::pow(f, -h);
        f *= lacunarity;
    }
}
