#include "elements/GaussianRandom.h"

#include <cmath>

#include "elements/Random.h"

void CGaussianRandom::Set(double mean, double sigma)
{
    m_dMean = mean;
    m_dSigma = sigma;
    m_bHasSpare = false;
}

double CGaussianRandom::Sample()
{
    double z;
    if (m_bHasSpare) {
        z = m_dSpare;
        m_bHasSpare = false;
    } else {
        double u, v, s;
        // s = 0 (both draws exactly M / 2) is rejected too: ln 0 would make the
        // pair infinite and then NaN.
        do {
            u = RandomSigned();
            v = RandomSigned();
            s = u * u + v * v;
        } while (s > 1.0 || s == 0.0);
        double f = std::sqrt(-2.0 * std::log(s) / s);
        m_dSpare = v * f;
        m_bHasSpare = true;
        z = u * f;
    }
    return m_dMean + m_dSigma * z;
}
