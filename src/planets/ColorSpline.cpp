/*
 * Packed colours are split into three float arrays, each channel is interpolated by
 * CatmullRomSpline, and the results are packed again.
 */
#include "planets/ColorSpline.h"

#include <new>

#include "planets/Spline.h"

bool CColorSpline::SetKnots(int n, const std::uint32_t* colorRefs)
{
    if (n < 0)
        return false;
    try {
        const std::size_t count = std::size_t(n);
        std::vector<float> red(count), green(count), blue(count);
        for (int i = 0; i < n; ++i) {
            red[i] = float(colorRefs[i] & 0xFF);
            green[i] = float((colorRefs[i] >> 8) & 0xFF);
            blue[i] = float((colorRefs[i] >> 16) & 0xFF);
        }
        // Swapped only after all three arrays are filled, so a failed allocation leaves the old
        // knots and their count intact.
        m_red.swap(red);
        m_green.swap(green);
        m_blue.swap(blue);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_nKnots = n;
    return true;
}

namespace {

std::uint32_t Channel(float v)
{
    // Written as a negation so that NaN also gives 0 instead of reaching the integer conversion.
    // 0.9 gives 0, 254.7 gives 254.
    if (!(v >= 1.0f))
        return 0;
    return v > 255.0f ? 255 : std::uint32_t(int(v));
}

}  // namespace

std::uint32_t CColorSpline::Evaluate(float t) const
{
    // A Catmull-Rom segment needs four control points.
    if (m_nKnots < 4)
        return 0;
    return Channel(CatmullRomSpline(t, m_nKnots, m_red.data())) |
           Channel(CatmullRomSpline(t, m_nKnots, m_green.data())) << 8 |
           Channel(CatmullRomSpline(t, m_nKnots, m_blue.data())) << 16;
}
