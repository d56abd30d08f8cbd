#pragma once

#include <vector>

#include "image/ImageBuffer.h"
#include "image/PixelRect.h"

// The picture reduced by a power of two for the view's zooms of 1/2 and
// below: each pixel is the rounded average of the block of 2^level x 2^level
// picture pixels it stands for (of fewer at the right and bottom edges). It
// is made once for a level and a picture, then brought up to date only where
// the picture changed, so that a paint reads no more pixels than it shows.
class CReducedPicture {
public:
    static constexpr int kMaxLevel = 4;

    // The level a zoom below 1 is drawn from: the largest whose reduction
    // (2^-level) is still at least zoom; 0, the picture itself, above 1/2.
    static int LevelFor(double zoom);
    // The copy of picture at level (1 to kMaxLevel), up to date; null when
    // there is no memory for it.
    const CImageBuffer* At(const CImageBuffer& picture, int level);
    // The picture changed inside rect (picture coordinates, y from the top).
    void Invalidate(const CPixelRect& rect);
    // Drops the copy: the picture was replaced, or no zoom needs it now.
    void Free();

private:
    // Recomputes the reduced pixels of rect, in reduced coordinates.
    void Reduce(const CImageBuffer& picture, const CPixelRect& rect);
    void ReduceRows(const CImageBuffer& picture, const CPixelRect& rect, int top, int bottom);

    int m_nLevel = 0;
    int m_nWidth = 0;  // of the picture the copy was made from
    int m_nHeight = 0;
    CImageBuffer m_reduced;
    std::vector<CPixelRect> m_dirty;  // picture coordinates
};
