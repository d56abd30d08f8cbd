/*
 * Swaps one set of a design's steps for another in the picture's pixels, and tells the area and
 * memory involved.
 */
#include "history/DesignChange.h"

bool CDesignChange::Swap(const std::vector<CDesignStepPtr>& out, const std::vector<CDesignStepPtr>& in,
                         CImageBuffer& picture)
{
    // Where regions overlap, the oldest step's before pixels must land last, as they alone predate
    // the whole set.
    for (auto step = out.rbegin(); step != out.rend(); ++step)
        if (!(*step)->PutBefore(picture))
            return false;
    for (const CDesignStepPtr& step : in)
        if (!step->PutAfter(picture))
            return false;
    return true;
}

CPixelRect CDesignChange::Region() const
{
    CPixelRect region;
    for (const auto* steps : {&removed, &added})
        for (const CDesignStepPtr& step : *steps)
            region.Union(region, step->region);
    return region;
}

std::size_t CDesignChange::Bytes() const
{
    std::size_t bytes = 0;
    for (const CDesignStepPtr& step : added)
        bytes += step->Bytes();
    return bytes;
}
