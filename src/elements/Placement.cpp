#include "elements/Placement.h"

#include "elements/DesignElement.h"
#include "elements/Random.h"
#include "host/RenderHost.h"
#include "image/UndoableImage.h"

namespace {

PlacementResult RenderWithUndo(CUndoableImage& picture, CDesignElement& element, const CPixelRect& rect)
{
    element.Render(picture.Image(), rect, picture.UndoImage(), true);
    if (g_bCancelRender) {
        picture.Undo();
        return PlacementResult::kCancelled;
    }
    return PlacementResult::kPlaced;
}

}  // namespace

PlacementOutcome PlaceDraggedElement(CUndoableImage& picture, CDesignElement& element,
                                     const CPixelRect& rect, std::int32_t seed)
{
    PlacementOutcome outcome;
    const CImageBuffer& image = picture.Image();
    CPixelRect inside;
    if (rect.IsEmpty() || !inside.Intersect(rect, CPixelRect(0, 0, image.Width(), image.Height())))
        return outcome;
    CPixelRect bounds = rect;
    element.GetBounds(bounds);
    picture.SaveUndo(bounds);
    SetRandomSeed(seed);
    element.Prepare();
    outcome.result = RenderWithUndo(picture, element, rect);
    bounds.Inflate(1, 1);
    outcome.changed = bounds;
    return outcome;
}

PlacementOutcome RenderIntoRect(CUndoableImage& picture, CDesignElement& element, const CPixelRect& rect)
{
    PlacementOutcome outcome;
    picture.SaveUndo(rect);
    outcome.result = RenderWithUndo(picture, element, rect);
    outcome.changed = rect;
    return outcome;
}
