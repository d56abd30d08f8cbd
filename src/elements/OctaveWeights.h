#pragma once

#include <vector>

// The parameters and precomputed weights of a fractal sum, shared by the 2-D
// and 3-D fractal noise: octave i has weight lacunarity^(-i H).
class COctaveWeights {
public:
    static constexpr int kMaxOctaves = 64;

    // The octave count is trunc(octaves), kept to 0..64 (and octaves capped at
    // 64): counts come from settings files, a negative one would size the
    // weights below zero, and beyond 64 octaves a lattice of 256 has nothing
    // left to add.
    void Set(double h, double lacunarity, double octaves, double offset);

    const std::vector<double>& Weights() const { return m_weights; }
    double H() const { return m_dH; }
    double Lacunarity() const { return m_dLacunarity; }
    double Offset() const { return m_dOffset; }
    int Count() const { return m_nOctaves; }
    // octaves - trunc(octaves): the share of the last, partial octave.
    double Remainder() const { return m_dOctaves - m_nOctaves; }

private:
    std::vector<double> m_weights;
    double m_dH = 0.0;
    double m_dLacunarity = 0.0;
    double m_dOctaves = 0.0;
    int m_nOctaves = 0;
    double m_dOffset = 0.0;
};
