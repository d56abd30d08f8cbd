#pragma once

#include <cmath>

// Normal samples from the process-wide generator by the polar method, keeping
// the second value of each pair as a spare for the next call.
class CGaussianRandom {
public:
    // No sample lies further than this many sigmas from the mean: |z| is at
    // most sqrt(-2 ln s) for the smallest s the generator can draw, (2 / M)^2,
    // which is 8.97 for M = 2^30.
    static constexpr double kReach = 9.0;

    CGaussianRandom() = default;
    CGaussianRandom(double mean, double sigma) { Set(mean, sigma); }

    // Also discards the spare, which is held unscaled.
    void Set(double mean, double sigma);
    // mean + sigma * z; draws two or more numbers, or none when a spare is held.
    double Sample();
    // Draws what Sample would draw, without working out the value: for a
    // star that lands where it cannot be seen. The spare of a new pair is
    // worked out when a Sample takes it, to the same bits.
    void Skip();

private:
    double m_dMean = 0.0;
    double m_dSigma = 1.0;
    double m_dSpare = 0.0;
    bool m_bHasSpare = false;
    // The spare is v of the pair with sum of squares m_dSpareSum, not yet scaled.
    bool m_bSpareDeferred = false;
    double m_dSpareSum = 0.0;

    // A pair (u, v) inside the unit circle; returns u^2 + v^2.
    static double DrawPair(double& u, double& v);
    static double Scale(double s) { return std::sqrt(-2.0 * std::log(s) / s); }
};
