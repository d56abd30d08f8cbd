#pragma once

#include <array>
#include <vector>

#include "elements/Noise3D.h"
#include "elements/OctaveWeights.h"

// The 3-D twin of CFractalNoise2D. Each octave's Noise call shifts the working
// point by 4096 before it is scaled by the lacunarity, so octave i + 1 samples
// ((q + 4096) * lacunarity) + 4096 where octave i sampled q + 4096.
class CFractalNoise3D {
public:
    // Builds the lattice with 1024 generator draws.
    void Init(double h, double lacunarity, double octaves, double offset);
    // The caller's point is not changed.
    double Value(CPoint3D point) const;

    const std::vector<double>& Weights() const { return m_octaves.Weights(); }
    const CNoise3D& Lattice() const { return m_noise; }

private:
    // Value for a start whose octaves all stay inside the int range.
    double InRangeValue(double x, double y, double z) const;

    COctaveWeights m_octaves;
    // The weights again, in a fixed array the sums index without indirection.
    std::array<double, COctaveWeights::kMaxOctaves + 1> m_weight{};
    CNoise3D m_noise;
    // Starts with every coordinate below this in magnitude take InRangeValue.
    double m_dInRangeStart = -1.0;
};
