#pragma once

// The line through two points, in single precision: Map(x) = m x + c.
class CLinearMap {
public:
    CLinearMap(float x1, float y1, float x2, float y2) : m_fSlope((y2 - y1) / (x2 - x1)), m_fIntercept(y2 - x2 * m_fSlope) {}

    float Map(float x) const { return m_fSlope * x + m_fIntercept; }
    float Slope() const { return m_fSlope; }
    float Intercept() const { return m_fIntercept; }

private:
    float m_fSlope;
    float m_fIntercept;
};
