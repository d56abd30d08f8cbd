#pragma once

#include "image/ImageBuffer.h"

// How alike two renders of one design are in their fine detail, the large
// one reduced to the small one's size by a box filter (its sides a whole
// multiple of the small one's). Fine detail is the luminance less its box
// blur, by default 5 x 5 over the middle half of the picture, where one
// element is dense.
struct CDetailLikeness {
    double correlation = 0.0;     // of the fine detail, -1 to 1
    double meanDifference = 0.0;  // mean absolute difference of the luminance, 0 to 255
};

struct CDetailMeasure {
    int blurReach = 2;          // the blur's half width: 2 is 5 x 5
    bool wholePicture = false;  // every pixel, not the middle half
};

CDetailLikeness DetailLikeness(const CImageBuffer& small, const CImageBuffer& large, CDetailMeasure measure = {});
