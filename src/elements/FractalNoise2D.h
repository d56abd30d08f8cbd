#pragma once

#include <vector>

#include "elements/Noise2D.h"
#include "elements/OctaveWeights.h"

// Fractional Brownian motion: offset plus octaves of gradient noise, octave i
// weighted by lacunarity^(-i H) and sampled at lacunarity^i times the point,
// with a partial last octave when octaves is not whole.
class CFractalNoise2D {
public:
    // Stores the parameters, precomputes the weights and builds the lattice
    // (768 generator draws).
    void Init(double h, double lacunarity, double octaves, double offset);
    double Value(CPoint2D point) const;

    const std::vector<double>& Weights() const { return m_octaves.Weights(); }
    const CNoise2D& Lattice() const { return m_noise; }

private:
    COctaveWeights m_octaves;
    CNoise2D m_noise;
};
