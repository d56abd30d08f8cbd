#pragma once

#include <vector>

// The sampling grid of a sphere render for a target of width x height
// pixels: a square grid of step f = 2 / max(width, height) over the unit
// disc, and the rim band [inner, outer] around radius 1 in which the points
// fade out and the atmosphere ring lies. Rows and columns are advanced by
// repeated single-precision addition, exactly as the points are placed; the
// columns are the same in every row of a pass.
struct CSphereGrid {
    float m_fStep = 0.0f;
    float m_fInner = 0.0f;
    float m_fOuter = 0.0f;
    int m_nProgressTotal = 0;          // trunc(2 / f): the body's units of the progress bar
    // The atmosphere ring's units, counted before the body's: a ring point
    // costs what a body point does to draw, and the band (area 4 pi g for
    // its half-width g) holds as many points as 4 g / f body rows, which
    // draw pi / f points each (both hemispheres).
    int m_nRingProgress = 0;
    std::vector<float> m_ringRows;     // y from outer down to -outer
    std::vector<float> m_ringColumns;  // x from -outer up to outer
    std::vector<float> m_bodyRows;     // y from -1 up to 1
    std::vector<float> m_bodyColumns;  // x from -1 up to 1

    // width and height at least 1.
    static CSphereGrid Make(int width, int height);
};
