#pragma once

#include <cstdint>

// The integer part of a lattice coordinate, truncated toward zero. The noise
// is defined with the plain int conversion, which the fast path uses (two
// axes convert in one instruction); coordinates beyond the int range (a
// turbulence of many octaves, a huge lacunarity from a hand-edited settings
// file) take the 64-bit conversion instead of undefined behaviour, and NaN or
// beyond +-2^62, where no cell can be told, give no cell: the noise is 0.
inline bool InIntRange(double t)
{
    return t > -2147483648.0 && t < 2147483648.0;
}

// True when every coordinate of magnitude at most extent, shifted by 4096,
// lies well inside the int range, with room for the rounding of the
// products that scaled it there; false for NaN. Kernels prove this once for
// the coordinates a render can reach and then skip the per-octave test.
inline bool FitsIntLattice(double extent)
{
    return extent >= 0.0 && extent < 1073741824.0;
}

inline bool LatticeCell(double t, std::int64_t& cell)
{
    if (!(t > -4.6e18 && t < 4.6e18))
        return false;
    cell = std::int64_t(t);
    return true;
}
