#pragma once

#include "elements/Point3D.h"

// Gradient noise on a 256^3 lattice of random unit gradients. Noise shifts
// the caller's point by 4096 on every axis in place, so repeated calls on the
// same point sample different places of the lattice; VectorNoise and the
// fractal sum rely on that. Init draws 1024 numbers from the generator.
class CNoise3D {
public:
    static constexpr int kSize = 256;
    static constexpr int kTableSize = kSize + kSize + 2;

    void Init();
    // point is moved by +4096 on each axis.
    double Noise(CPoint3D& point) const;
    // Three Noise calls on point, each mapped to 2n - 1; point ends 12288 higher.
    CPoint3D VectorNoise(CPoint3D& point) const;

private:
    CPoint3D m_gradient[kTableSize];
    int m_permutation[kTableSize];
};
