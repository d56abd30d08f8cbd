#pragma once

#include "elements/Point2D.h"

// Gradient noise on a 256 x 256 lattice of random unit gradients, evaluated
// with the s-curve 3t^2 - 2t^3. Zero at every lattice point, roughly in
// [-1, 1], repeating every 256 units. Init draws 768 numbers from the
// process-wide generator, so the same seed builds the same lattice; Noise is
// const and allocates nothing.
class CNoise2D {
public:
    static constexpr int kSize = 256;
    static constexpr int kTableSize = kSize + kSize + 2;

    // Builds both tables from the generator; must run before Noise.
    void Init();
    double Noise(double x, double y) const;
    // Sum of |Noise(p * f)| / f for f = 1, 2, 4, ... below size.
    double Turbulence(const CPoint2D& point, double size) const;

private:
    CPoint2D m_gradient[kTableSize];
    int m_permutation[kTableSize];
};
