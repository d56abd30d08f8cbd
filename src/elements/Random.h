#pragma once

#include <cstdint>

// The process-wide pseudo-random generator: a linear congruential generator
// state' = (state * A + 1) mod M with M = Q^2. Every procedural element draws
// from it in an order fixed by its renderer, so one seed reproduces a picture.
//
// Why these constants: M = 2^30 (Q = 2^15) is a power of two, so with A = 1
// mod 4 the period is the full M (Hull-Dobell) and A - 1 = 4 * odd gives the
// highest potency, 15; a modulus such as 46340^2 would cap the potency at 2.
// A = 454843429 was chosen by the spectral test among full-period multipliers:
// its normalised figures of merit are 0.897 in two dimensions (consecutive
// draws are a star's x and y), 0.814 in three, 0.803 in four and 0.808 in
// five, so consecutive draws show no visible lattice. RandomInt reads only
// the upper 15 bits of the state, whose period is the longest.
// A < 2^29, so state * A stays below 2^60 in magnitude for any 32-bit state.
constexpr std::int64_t kRandomMultiplier = 454843429;
constexpr std::int64_t kRandomRoot = 32768;  // Q
constexpr std::int64_t kRandomModulus = kRandomRoot * kRandomRoot;  // M = 2^30
constexpr std::int32_t kRandomStartState = 20011;  // S0

void SetRandomSeed(std::int32_t seed);
std::int32_t GetRandomSeed();
// The next state, in [0, M).
std::int32_t NextRandom();
// floor((NextRandom() / Q) * n / Q): in [0, n) for n > 0, 0 for n = 0.
int RandomInt(int n);
// In [0, 1): NextRandom() / M.
double RandomUnit();
// In [-1, 1): 2 * RandomUnit() - 1.
double RandomSigned();
