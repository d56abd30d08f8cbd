#pragma once

#include <climits>

// trunc(v) as an int, saturated at the int range and 0 for NaN. For values
// that parameters from a hand-edited settings file can push out of range,
// where a plain conversion would be undefined behaviour.
inline int SaturatingTrunc(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return int(v);
}
