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
    picture.SaveUndo(bounds, element.ReadsBackdrop());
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
    // A large star reaches up to two pixels beyond the point it is placed
    // at, so the undo copy and the repaint take in that margin: an undo then
    // also removes the parts of stars at the rectangle's edge.
    CPixelRect reach = rect;
    reach.Inflate(kStarReach, kStarReach);
    picture.SaveUndo(reach, element.ReadsBackdrop());
    outcome.result = RenderWithUndo(picture, element, rect);
    outcome.changed = reach;
    return outcome;
}
