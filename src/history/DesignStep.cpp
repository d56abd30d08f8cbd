/*
 * Writes a step's stored pixels back where they came from and counts the memory the step holds.
 */
#include "history/DesignStep.h"

#include "image/ImageBuffer.h"

bool CDesignStep::Put(const CCompressedPixels& pixels, CImageBuffer& picture) const
{
    // A step that drew nothing has no pixels to put, which counts as success.
    if (region.IsEmpty())
        return true;
    return pixels.Width() == region.Width() && pixels.Height() == region.Height() &&
           pixels.ExpandInto(picture, region.left, region.top);
}

std::size_t CDesignStep::Bytes() const
{
    std::size_t bytes = before.Bytes() + after.Bytes() + name.size();
    if (recipe.picture)
        bytes += recipe.picture->ByteCount();
    for (const auto& [key, value] : recipe.settings)
        bytes += key.size() + value.size();
    return bytes;
}
