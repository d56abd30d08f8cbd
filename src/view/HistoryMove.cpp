/*
 * Walks the document's history one Undo or Redo at a time until it stands at the asked position.
 * MoveTo weighs the way beforehand to decide whether progress is shown, StepToward takes each step
 * and gathers its region, and GoBack returns to the start after a cancel.
 */
#include "view/HistoryMove.h"

#include <algorithm>

#include "document/VastariaDoc.h"
#include "host/RenderHost.h"
#include "host/RenderProgress.h"

std::int64_t CHistoryMove::PixelsBetween(std::size_t from, std::size_t to) const
{
    std::int64_t pixels = 0;
    // Position p has steps 0 to p - 1 done, so going from 5 to 2 and from 2 to 5 both count steps
    // 2, 3 and 4.
    for (std::size_t i = std::min(from, to); i < std::max(from, to); ++i) {
        const CPixelRect& region = m_doc.History().Step(i).Region();
        pixels += std::int64_t(region.Width()) * region.Height();
    }
    return pixels;
}

std::int64_t CHistoryMove::StepToward(std::size_t position)
{
    const std::size_t before = m_doc.History().Position();
    const CPixelRect changed = position < before ? m_doc.Undo() : m_doc.Redo();
    // Failure is read from the position, not the rectangle, so a step with an empty region still
    // counts as taken.
    if (m_doc.History().Position() == before)
        return -1;
    m_changed.Union(m_changed, changed);
    return std::int64_t(changed.Width()) * changed.Height();
}

// Without a pause or a test of the cancel flag: the way back is no longer
// than the way that was gone.
void CHistoryMove::GoBack(std::size_t start)
{
    while (m_doc.History().Position() != start)
        if (StepToward(start) < 0)
            return;
}

bool CHistoryMove::MoveTo(std::size_t position)
{
    const std::size_t start = m_doc.History().Position();
    // Held to the count first, so that PixelsBetween does not ask for a step past the last.
    position = std::min(position, m_doc.History().Count());
    const std::int64_t total = PixelsBetween(start, position);
    const bool wasModified = m_doc.IsModified();
    CRenderProgress progress;
    const bool shown = total >= kProgressPixels && progress.Begin(total);
    std::int64_t done = 0;
    while (m_doc.History().Position() != position) {
        if (shown && g_bCancelRender) {
            GoBack(start);
            m_doc.SetModifiedFlag(wasModified);
            return false;
        }
        const std::int64_t pixels = StepToward(position);
        if (pixels < 0)
            return false;
        if (shown) {
            progress.Step(done += pixels);
            PumpWaitingMessages();
        }
    }
    return true;
}
