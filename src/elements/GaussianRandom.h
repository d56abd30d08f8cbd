#pragma once

// Normal samples from the process-wide generator by the polar method, keeping
// the second value of each pair as a spare for the next call.
class CGaussianRandom {
public:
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
