#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/CompressedPixels.h"
#include "image/PixelRect.h"
#include "tools/RecipeStep.h"

class CImageBuffer;

// One step the picture is made of (a placement, a star field click, a
// paste, a cut or a clear) as it was last rendered: its id, which stays
// while the step is changed, its name for the menus ("Nebula", "Paste"), the
// recipe step that makes it again, and the region it changed (buffer rows,
// clipped; empty when it drew nothing) with that region's pixels before and
// after, compressed. A step is never changed once it is in a design: a
// change makes new steps, so that the edit history can hold the old ones.
struct CDesignStep {
    std::uint64_t id = 0;
    std::string name;
    CRecipeStep recipe;
    CPixelRect region;
    CCompressedPixels before, after;
    // The pixels were let go to keep within the history's memory: the step
    // and those before it can no longer be changed.
    bool frozen = false;

    // The region's pixels back into picture; false when they do not fit it.
    bool PutBefore(CImageBuffer& picture) const { return Put(before, picture); }
    bool PutAfter(CImageBuffer& picture) const { return Put(after, picture); }
    // The compressed pixels and the paste's picture.
    std::size_t Bytes() const;

private:
    bool Put(const CCompressedPixels& pixels, CImageBuffer& picture) const;
};
