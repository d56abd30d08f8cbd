/*
 * Keeps done and undone steps in one deque split by a position, which moves as a step's pixels go
 * back into the picture. Both recording calls take the before pixels and then meet in Finish,
 * which takes the after pixels and pushes the step, or gives up the history when either is
 * missing. The byte total follows each push and drop, and a push or a new budget trims to it.
 */
#include "history/EditHistory.h"

#include <algorithm>
#include <limits>
#include <unistd.h>
#include <utility>

#include "image/ImageBuffer.h"
#include "image/UndoableImage.h"

namespace {

// The machine's physical memory in MiB, or 4 GiB when it cannot be told;
// never more than an int holds, as the settings keep it in one.
std::size_t PhysicalMiB()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 4 * 1024;
    const std::size_t mib = std::size_t(pages) / CEditHistory::kMiB * std::size_t(pageSize);
    return std::min<std::size_t>(mib, std::numeric_limits<int>::max());
}

}  // namespace

std::size_t CEditHistory::MaxBudgetMiB()
{
    return std::max(PhysicalMiB(), kMinBudgetMiB);
}

std::size_t CEditHistory::DefaultBudgetMiB()
{
    constexpr std::size_t kMostMiB = 4 * 1024;
    // With 32768 MiB a quarter is 8192, held to 4096; with 40 MiB it is 10, raised to 16.
    return std::clamp(PhysicalMiB() / 4, kMinBudgetMiB, kMostMiB);
}

void CEditHistory::Clear()
{
    m_steps.clear();
    m_nPosition = 0;
    m_nDropped = 0;
    m_nBytes = 0;
}

void CEditHistory::SetBudget(std::size_t bytes)
{
    m_nBudget = bytes;
    Trim();
}

void CEditHistory::Push(CHistoryStep step)
{
    while (CanRedo())
        DropBack();
    m_nBytes += step.Bytes();
    m_steps.push_back(std::move(step));
    m_nPosition = m_steps.size();
    Trim();
}

bool CEditHistory::Record(CHistoryStep step, CImageBuffer& picture, const CPixelRect& region,
                          const std::function<void()>& change)
{
    // change runs even when the before pixels could not be taken; Finish then empties the history.
    const bool before = step.TakeBefore(picture, region);
    change();
    return Finish(std::move(step), before, picture);
}

bool CEditHistory::RecordPlacement(CHistoryStep step, CUndoableImage& picture)
{
    const CImageBuffer* copy = picture.UndoImage();
    const bool before = copy && step.TakeBeforeFromCopy(*copy, picture.UndoRect());
    picture.DiscardUndo();
    return Finish(std::move(step), before, picture.Image());
}

bool CEditHistory::Finish(CHistoryStep step, bool beforeTaken, const CImageBuffer& picture)
{
    if (!beforeTaken || !step.TakeAfter(picture)) {
        Lost();
        return false;
    }
    Push(std::move(step));
    return true;
}

void CEditHistory::Lost()
{
    // Counted before Clear zeroes both numbers: 2 dropped and 3 done give 5. The floor of 1 keeps
    // DroppedCount from saying that Undo still reaches the first picture.
    const std::size_t dropped = m_nDropped + m_nPosition;
    Clear();
    m_nDropped = std::max<std::size_t>(dropped, 1);
}

const CHistoryStep* CEditHistory::Undo(CImageBuffer& picture)
{
    if (!CanUndo() || !m_steps[m_nPosition - 1].PutBefore(picture))
        return nullptr;
    return &m_steps[--m_nPosition];
}

const CHistoryStep* CEditHistory::Redo(CImageBuffer& picture)
{
    if (!CanRedo() || !m_steps[m_nPosition].PutAfter(picture))
        return nullptr;
    return &m_steps[m_nPosition++];
}

// Past the budget the oldest done steps go first, then the farthest undone
// ones; the next to undo stays.
void CEditHistory::Trim()
{
    // At position 1 the front is the next to undo, so an undone step goes from the back instead.
    while (m_nBytes > m_nBudget && m_steps.size() > 1) {
        if (m_nPosition > 1)
            DropFront();
        else
            DropBack();
    }
}

void CEditHistory::DropFront()
{
    // Takes off what Push added, so a step's Bytes must not change while it is held here.
    m_nBytes -= m_steps.front().Bytes();
    m_steps.pop_front();
    --m_nPosition;
    ++m_nDropped;
}

void CEditHistory::DropBack()
{
    m_nBytes -= m_steps.back().Bytes();
    m_steps.pop_back();
}
