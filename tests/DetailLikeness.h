#pragma once

#include "image/ImageBuffer.h"

// How alike two renders of one element are in their fine detail, the large
// one reduced to the small one's size by a box filter (its sides a whole
// multiple of the small one's). Fine detail is the luminance less its 5 x 5
// box blur, compared over the middle half of the picture, where the
// elements are dense.
struct CDetailLikeness {
    double correlation = 0.0;     // of the fine detail, -1 to 1
    double meanDifference = 0.0;  // mean absolute difference of the luminance, 0 to 255
};

CDetailLikeness DetailLikeness(const CImageBuffer& small, const CImageBuffer& large);
