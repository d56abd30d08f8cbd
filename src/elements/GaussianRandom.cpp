/*
 * Turns uniform draws into normal samples two at a time; Sample and Skip advance the same spare
 * state, so either leaves later samples unchanged.
 */
#include "elements/GaussianRandom.h"

#include <cmath>

#include "elements/Random.h"

void CGaussianRandom::Set(double mean, double sigma)
{
    m_dMean = mean;
    m_dSigma = sigma;
    m_bHasSpare = false;
    m_bSpareDeferred = false;
}

double CGaussianRandom::DrawPair(double& u, double& v)
{
    double s;
    // s = 0 (both draws exactly M / 2) is rejected too: ln 0 would make the
    // pair infinite and then NaN.
    do {
        u = RandomSigned();
        v = RandomSigned();
        s = u * u + v * v;
    } while (s > 1.0 || s == 0.0);
    return s;
}

double CGaussianRandom::Sample()
{
    double z;
    if (m_bHasSpare) {
        z = m_bSpareDeferred ? m_dSpare * Scale(m_dSpareSum) : m_dSpare;
        m_bHasSpare = false;
        m_bSpareDeferred = false;
    } else {
        double u, v;
        // For u = v = 0.5, s is 0.5 and f about 1.665, so both values are about 0.833.
        const double f = Scale(DrawPair(u, v));
        m_dSpare = v * f;
        m_bHasSpare = true;
        z = u * f;
    }
    return m_dMean + m_dSigma * z;
}

void CGaussianRandom::Skip()
{
    if (m_bHasSpare) {
        m_bHasSpare = false;
        m_bSpareDeferred = false;
        return;
    }
    double u;
    // The raw v lands in m_dSpare, and u is dropped because its value is the one skipped.
    m_dSpareSum = DrawPair(u, m_dSpare);
    m_bHasSpare = true;
    m_bSpareDeferred = true;
}
