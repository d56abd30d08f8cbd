#pragma once

#include <cstdint>

// The integer part of a lattice coordinate, truncated toward zero, in 64 bits:
// within the int range it is the plain conversion the noise is defined with,
// and coordinates far beyond it (a turbulence of many octaves, lattices of
// huge lacunarity from a hand-edited settings file) stay defined. False for
// NaN and beyond +-2^62, where no cell can be told; the noise is 0 there.
inline bool LatticeCell(double t, std::int64_t& cell)
{
    if (!(t > -4.6e18 && t < 4.6e18))
        return false;
    cell = std::int64_t(t);
    return true;
}
