#pragma once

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

private:
    double m_dMean = 0.0;
    double m_dSigma = 1.0;
    double m_dSpare = 0.0;
    bool m_bHasSpare = false;
};
