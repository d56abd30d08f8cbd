/*
 * Evaluates a straight line and a cubic spline, the latter by clamping t, finding its span and
 * weighting four neighbouring knots.
 */
#include "planets/Spline.h"

float LineThrough(float x, float x1, float y1, float x2, float y2)
{
    return y2 + (y2 - y1) / (x2 - x1) * (x - x2);
}

float CatmullRomSpline(float t, int n, const float* k)
{
    const int spans = n - 3;
    if (spans < 1)
        return 0.0f;
    const float x = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    const float xs = x * float(spans);
    int i = int(xs);
    if (i > spans)
        i = spans;
    const float f = xs - float(i);
    if (i == spans)
        return k[i + 2];
    // Six knots make 3 spans; t = 0.5 gives xs = 1.5, so i = 1, f = 0.5 and knots k[1] to k[4] are
    // blended.
    const float a = k[i], b = k[i + 1], c = k[i + 2], d = k[i + 3];
    return b + f * (0.5f * c - 0.5f * a) + f * f * (a - 2.5f * b + 2.0f * c - 0.5f * d) +
           f * f * f * (0.5f * d - 1.5f * c + 1.5f * b - 0.5f * a);
}
