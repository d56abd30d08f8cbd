#pragma once

#include <array>
#include <vector>

#include "elements/Noise2D.h"
#include "elements/OctaveWeights.h"

// Fractional Brownian motion: offset plus octaves of gradient noise, octave i
// weighted by lacunarity^(-i H) and sampled at lacunarity^i times the point,
// with a partial last octave when octaves is not whole.
class CFractalNoise2D {
public:
    // The weights hold at most this many octaves.
    static constexpr int kMaxOctaves = COctaveWeights::kMaxOctaves;

    // Stores the parameters, precomputes the weights and builds the lattice
    // (768 generator draws).
    void Init(double h, double lacunarity, double octaves, double offset);
    double Value(CPoint2D point) const;

    // True when, for every point whose coordinates are at most extent in
    // magnitude, every octave samples the lattice where FitsIntLattice and
    // the sum is finite; ValueInRange then gives Value's result.
    bool ProvesRange(double extent) const;
    // Value without the range tests, for points ProvesRange covers. With
    // kOctaves = Count() and no partial octave (Remainder() not above 0)
    // the octave loop has a fixed count; -1 reads both at run time.
    template <int kOctaves = -1>
    double ValueInRange(CPoint2D point) const;

    int Count() const { return m_octaves.Count(); }
    double Remainder() const { return m_octaves.Remainder(); }
    const std::vector<double>& Weights() const { return m_octaves.Weights(); }
    const CNoise2D& Lattice() const { return m_noise; }

private:
    // The sum with noise(x, y) as the lattice's value; kOctaves as for
    // ValueInRange.
    template <int kOctaves, class Noise>
    double Sum(CPoint2D q, Noise noise) const;

    COctaveWeights m_octaves;
    // The weights again, in a fixed array the sums index without indirection.
    std::array<double, kMaxOctaves + 1> m_weight{};
    CNoise2D m_noise;
};

template <int kOctaves, class Noise>
double CFractalNoise2D::Sum(CPoint2D q, Noise noise) const
{
    const int n = kOctaves >= 0 ? kOctaves : m_octaves.Count();
    const double lacunarity = m_octaves.Lacunarity();
    double sum = m_octaves.Offset();
    for (int i = 0; i < n; ++i) {
        sum += noise(q.x, q.y) * m_weight[i];
        q.x *= lacunarity;
        q.y *= lacunarity;
    }
    if (kOctaves < 0) {
        const double r = m_octaves.Remainder();
        if (r > 0.0)
            sum += noise(q.x, q.y) * m_weight[n] * r;
    }
    return sum;
}

inline double CFractalNoise2D::Value(CPoint2D point) const
{
    return Sum<-1>(point, [this](double x, double y) { return m_noise.Noise(x, y); });
}

template <int kOctaves>
double CFractalNoise2D::ValueInRange(CPoint2D point) const
{
    return Sum<kOctaves>(point, [this](double x, double y) { return m_noise.NoiseInRange(x, y); });
}
