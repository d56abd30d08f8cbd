#pragma once

#include <cstdint>

#include "image/PixelRect.h"

class CDesignElement;
class CUndoableImage;

// The two ways a tool puts an element into the picture, shared by the
// editor's view and the headless renderer.

enum class PlacementResult { kNothing, kPlaced, kCancelled };

struct PlacementOutcome {
    PlacementResult result = PlacementResult::kNothing;
    // What changed, in image coordinates: the area to repaint.
    CPixelRect changed;
};

// A dragged rectangle (image coordinates, normalised): the bounds of the
// rotated element are saved for undo, the generator is seeded with seed, then
// Prepare and Render with progress. A cancelled render is undone. An empty
// rectangle, or one that misses the picture, places nothing. changed is the
// enlarged rectangle grown by one pixel.
PlacementOutcome PlaceDraggedElement(CUndoableImage& picture, CDesignElement& element,
                                     const CPixelRect& rect, std::int32_t seed);

// How far a large star reaches beyond the pixel it is placed at.
constexpr int kStarReach = 2;

// The star field's single click: renders into rect (the selection, or the
// whole picture) without setting the seed or calling Prepare, so the stars
// continue the generator's sequence. The undo copy covers rect grown by
// kStarReach, which is also changed.
PlacementOutcome RenderIntoRect(CUndoableImage& picture, CDesignElement& element, const CPixelRect& rect);
