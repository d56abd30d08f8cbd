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

    // What one sum reads besides the lattice: the fractal's own octaves, or
    // those of a longer or shorter fractal on the same lattice (Extended).
    // A fixed array, so a render can keep a copy beside its other values.
    struct Octaves {
        std::array<double, kMaxOctaves + 1> weight{};
        int count = 0;
        double remainder = 0.0;  // the share of the partial last octave
        double lacunarity = 0.0;
        double offset = 0.0;
    };

    // Stores the parameters, precomputes the weights and builds the lattice
    // (768 generator draws).
    void Init(double h, double lacunarity, double octaves, double offset);
    double Value(CPoint2D point) const { return Value(point, m_own); }
    double Value(CPoint2D point, const Octaves& octaves) const;

    // The octaves of this fractal with octaves in place of its own count
    // (H, lacunarity and offset kept, at most kMaxOctaves). It allocates:
    // make it once per render, not per pixel.
    Octaves Extended(double octaves) const;
    const Octaves& Own() const { return m_own; }

    // True when, for every point whose coordinates are at most extent in
    // magnitude, every octave samples the lattice where FitsIntLattice and
    // the sum is finite; ValueInRange then gives Value's result.
    bool ProvesRange(double extent) const { return ProvesRange(extent, m_own); }
    bool ProvesRange(double extent, const Octaves& octaves) const;
    // Value without the range tests, for points ProvesRange covers. With
    // kOctaves = the count and no partial octave (remainder not above 0)
    // the octave loop has a fixed count; -1 reads both at run time.
    template <int kOctaves = -1>
    double ValueInRange(CPoint2D point) const
    {
        return ValueInRange<kOctaves>(point, m_own);
    }
    template <int kOctaves = -1>
    double ValueInRange(CPoint2D point, const Octaves& octaves) const;

    int Count() const { return m_own.count; }
    double Remainder() const { return m_own.remainder; }
    const std::vector<double>& Weights() const { return m_octaves.Weights(); }
    const CNoise2D& Lattice() const { return m_noise; }

private:
    // The sum with noise(x, y) as the lattice's value; kOctaves as for
    // ValueInRange.
    template <int kOctaves, class Noise>
    static double Sum(CPoint2D q, const Octaves& octaves, Noise noise);

    COctaveWeights m_octaves;
    // The weights again, in a fixed array the sums index without indirection.
    Octaves m_own;
    CNoise2D m_noise;
};

template <int kOctaves, class Noise>
double CFractalNoise2D::Sum(CPoint2D q, const Octaves& octaves, Noise noise)
{
    const int n = kOctaves >= 0 ? kOctaves : octaves.count;
    const double lacunarity = octaves.lacunarity;
    double sum = octaves.offset;
    for (int i = 0; i < n; ++i) {
        sum += noise(q.x, q.y) * octaves.weight[i];
        q.x *= lacunarity;
        q.y *= lacunarity;
    }
    if (kOctaves < 0) {
        const double r = octaves.remainder;
        if (r > 0.0)
            sum += noise(q.x, q.y) * octaves.weight[n] * r;
    }
    return sum;
}

inline double CFractalNoise2D::Value(CPoint2D point, const Octaves& octaves) const
{
    return Sum<-1>(point, octaves, [this](double x, double y) { return m_noise.Noise(x, y); });
}

template <int kOctaves>
double CFractalNoise2D::ValueInRange(CPoint2D point, const Octaves& octaves) const
{
    return Sum<kOctaves>(point, octaves, [this](double x, double y) { return m_noise.NoiseInRange(x, y); });
}
