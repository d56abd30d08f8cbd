#pragma once

#include <cstdint>
#include <vector>

// A colour as a Catmull-Rom spline of each channel through a row of knots.
class CColorSpline {
public:
    // Knots from n COLORREF words (red in the low byte). False when the
    // memory cannot be had; the spline then keeps its previous knots.
    bool SetKnots(int n, const std::uint32_t* colorRefs);
    // The COLORREF at t in [0, 1]; each channel truncated and kept to 0..255.
    // Black while the spline has no knots.
    std::uint32_t Evaluate(float t) const;
    int KnotCount() const { return m_nKnots; }

private:
    std::vector<float> m_red, m_green, m_blue;
    int m_nKnots = 0;
};
