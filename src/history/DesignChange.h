#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "history/DesignStep.h"
#include "image/PixelRect.h"

class CImageBuffer;

using CDesignStepPtr = std::shared_ptr<const CDesignStep>;

// What one edit did to a design: from step first on, the steps removed were
// replaced by the steps added (a new step: none removed, one added at the
// end). The pixels of both sets lead the picture either way, so the change
// undoes and redoes without a copy of its own.
struct CDesignChange {
    std::size_t first = 0;
    std::vector<CDesignStepPtr> removed, added;

    // Undo: the added steps' before pixels, newest first, give the picture
    // before step first; the removed steps' after pixels, oldest first, then
    // give the picture as it stood. Redo the other way round. False when
    // pixels do not fit picture.
    bool PutBefore(CImageBuffer& picture) const { return Swap(added, removed, picture); }
    bool PutAfter(CImageBuffer& picture) const { return Swap(removed, added, picture); }
    // The rows either set changed, for repainting.
    CPixelRect Region() const;
    // The bytes of the added steps, the ones this change brought.
    std::size_t Bytes() const;

private:
    static bool Swap(const std::vector<CDesignStepPtr>& out, const std::vector<CDesignStepPtr>& in,
                     CImageBuffer& picture);
};
