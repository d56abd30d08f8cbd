#pragma once

// Small numeric helpers of the Earth model, in single precision.

// The value at x of the line through (x1, y1) and (x2, y2).
float LineThrough(float x, float x1, float y1, float x2, float y2);

// The Catmull-Rom spline through knots[1] to knots[n - 2] at t in [0, 1]
// (t is clamped; NaN reads as 0). 0 for fewer than four knots; the first and
// last knots only shape the ends.
float CatmullRomSpline(float t, int n, const float* knots);
