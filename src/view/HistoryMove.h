#pragma once

#include <cstddef>
#include <cstdint>

#include "image/PixelRect.h"

class CVastariaDoc;

// Moves the document's history to a position by repeated Undo or Redo. A
// long move (its steps' regions count kProgressPixels or more) shows its
// progress in the status bar as a placement does, with the main window
// closed to input, and stops at Escape: the steps taken are then taken back,
// and the picture, the position and the modified flag are as before.
class CHistoryMove {
public:
    static constexpr std::int64_t kProgressPixels = std::int64_t(1) << 22;

    explicit CHistoryMove(CVastariaDoc& doc) : m_doc(doc) {}

    // True when the history reached position (held to the steps there are);
    // false when Escape stopped the move or a step could not be taken, which
    // leaves the position where that step was.
    bool MoveTo(std::size_t position);
    // What the move changed, in image coordinates: the union of the regions
    // of the steps taken (and taken back).
    const CPixelRect& Changed() const { return m_changed; }

private:
    std::int64_t PixelsBetween(std::size_t from, std::size_t to) const;
    // One Undo or Redo toward position; the pixels of the step's region, or
    // -1 when the history did not move.
    std::int64_t StepToward(std::size_t position);
    void GoBack(std::size_t start);

    CVastariaDoc& m_doc;
    CPixelRect m_changed;
};
