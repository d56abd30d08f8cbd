/*
 * Scores two renders by the Pearson correlation of their local contrast and by the mean difference
 * of their luminance. Both become luminance planes, the larger one box-averaged onto the smaller
 * one's grid, and each value less its neighbourhood mean feeds running sums over the measured
 * window.
 */
#include "DetailLikeness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct CPlane {
    int w = 0, h = 0;
    std::vector<double> v;
    // Coordinates outside the plane take the nearest edge value, so a blur window at the border
    // keeps its full sample count.
    double At(int x, int y) const { return v[std::size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; }
};

// Luminance of image reduced by factor, each pixel the mean of its box.
CPlane Reduced(const CImageBuffer& image, int factor)
{
    CPlane p{image.Width() / factor, image.Height() / factor, {}};
    p.v.assign(std::size_t(p.w) * p.h, 0.0);
    // Only whole boxes are read: width 101 at factor 2 gives 50 columns from pixels 0 to 99.
    for (int y = 0; y < p.h * factor; ++y)
        for (int x = 0; x < p.w * factor; ++x) {
            const std::uint32_t c = image.GetPixel(x, y);
            const double luma = 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
            p.v[std::size_t(y / factor) * p.w + x / factor] += luma / (factor * factor);
        }
    return p;
}

double Detail(const CPlane& p, int x, int y, int reach)
{
    double sum = 0.0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            sum += p.At(x + dx, y + dy);
    return p.At(x, y) - sum / ((2 * reach + 1) * (2 * reach + 1));
}

}  // namespace

CDetailLikeness DetailLikeness(const CImageBuffer& small, const CImageBuffer& large, CDetailMeasure measure)
{
    // The factor comes from the widths alone, so the heights must share that ratio.
    const CPlane a = Reduced(small, 1), b = Reduced(large, large.Width() / small.Width());
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, difference = 0;
    int n = 0;
    // A width of 64 measures columns 16 to 47.
    const int x0 = measure.wholePicture ? 0 : a.w / 4, x1 = measure.wholePicture ? a.w : a.w * 3 / 4;
    const int y0 = measure.wholePicture ? 0 : a.h / 4, y1 = measure.wholePicture ? a.h : a.h * 3 / 4;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const double da = Detail(a, x, y, measure.blurReach), db = Detail(b, x, y, measure.blurReach);
            sa += da;
            sb += db;
            saa += da * da;
            sbb += db * db;
            sab += da * db;
            difference += std::fabs(a.At(x, y) - b.At(x, y));
        }
    // Mean of the products less product of the means.
    const double cov = sab / n - sa / n * (sb / n);
    const double va = saa / n - sa / n * (sa / n), vb = sbb / n - sb / n * (sb / n);
    return {cov / std::sqrt(va * vb), difference / n};
}
