#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "history/HistoryStep.h"

class CImageBuffer;
class CUndoableImage;

// The steps of the picture's edit history and where the picture stands in
// them: steps [0, Position()) are done and undo newest first, steps
// [Position(), Count()) were undone and redo oldest first. A new step drops
// the undone ones. The steps hold compressed bytes up to a budget; past it
// the oldest are let go, and the history then starts later than the picture
// did (DroppedCount). The step that Undo would take back next is always kept,
// so the newest change can be undone whatever its size.
class CEditHistory {
public:
    static constexpr std::size_t kMiB = std::size_t(1) << 20;
    // The range the budget setting is held to, from 16 MiB to the machine's
    // physical memory, and its default: a quarter of that memory, at most
    // 4 GiB.
    static constexpr std::size_t kMinBudgetMiB = 16;
    static std::size_t MaxBudgetMiB();
    static std::size_t DefaultBudgetMiB();

    // A new, empty history (a new or opened picture).
    void Clear();
    void SetBudget(std::size_t bytes);
    std::size_t Budget() const { return m_nBudget; }

    // The change that was just made; the undone steps go, then the oldest
    // steps while the bytes held exceed the budget.
    void Push(CHistoryStep step);
    // A command's change as a step: its region (buffer rows) is taken from
    // picture, change runs, and the region is taken again. Without the
    // memory to take it the history is Lost. False then.
    bool Record(CHistoryStep step, CImageBuffer& picture, const CPixelRect& region,
                const std::function<void()>& change);
    // A placement that ended: the region as it was is the picture's undo copy
    // (the element's backdrop), which goes before the region as it is now is
    // taken, so that a large copy does not stand beside it.
    bool RecordPlacement(CHistoryStep step, CUndoableImage& picture);
    // The picture was changed without a step (no memory to record one): the
    // steps no longer lead to it and go.
    void Lost();

    bool CanUndo() const { return m_nPosition > 0; }
    bool CanRedo() const { return m_nPosition < m_steps.size(); }
    // The step Undo or Redo would take next, or null.
    const CHistoryStep* NextUndo() const { return CanUndo() ? &m_steps[m_nPosition - 1] : nullptr; }
    const CHistoryStep* NextRedo() const { return CanRedo() ? &m_steps[m_nPosition] : nullptr; }
    // Puts the next step's before (Undo) or after (Redo) pixels into picture
    // and moves the position; the step, or null when there was none or its
    // pixels did not fit picture.
    const CHistoryStep* Undo(CImageBuffer& picture);
    const CHistoryStep* Redo(CImageBuffer& picture);

    std::size_t Position() const { return m_nPosition; }
    std::size_t Count() const { return m_steps.size(); }
    const CHistoryStep& Step(std::size_t index) const { return m_steps[index]; }
    // How many of the oldest steps were let go since the history started;
    // 0 while Undo can go back to the picture as it was made or opened.
    std::size_t DroppedCount() const { return m_nDropped; }
    std::size_t BytesHeld() const { return m_nBytes; }

private:
    bool Finish(CHistoryStep step, bool beforeTaken, const CImageBuffer& picture);
    void Trim();
    void DropFront();
    void DropBack();

    std::deque<CHistoryStep> m_steps;
    std::size_t m_nPosition = 0;
    std::size_t m_nDropped = 0;
    std::size_t m_nBytes = 0;
    std::size_t m_nBudget = DefaultBudgetMiB() * kMiB;
};
