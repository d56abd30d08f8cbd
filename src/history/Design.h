#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/DesignChange.h"
#include "history/HistoryStep.h"
#include "tools/RecipePlayer.h"

class CEditHistory;
class CImageBuffer;
class CUndoableImage;

// The steps the picture now consists of, oldest first, over the picture it
// started from (its base: as it was made or opened, or as it stood when a
// change could not be recorded). Replaying the visible steps on the base
// with the recipe player gives the picture.
//
// A step is changed, deleted, hidden or shown by putting back the before
// pixels of the steps from it on, newest first, and rendering it (unless
// deleted or hidden) and every later step again, each with its own seed or
// state and settings, over what is under it now. The steps before it are not
// made again, so a change of a late step is cheap.
class CDesign {
public:
    // kFrozen: a step from the one to change on has let its pixels go.
    enum class Result { kDone, kCancelled, kNoMemory, kFrozen, kFailed };

    void Clear() { m_steps.clear(); }
    const std::vector<CDesignStepPtr>& Steps() const { return m_steps; }
    std::optional<std::size_t> IndexOf(std::uint64_t id) const;
    // The topmost visible placement or paste whose rectangle (image
    // coordinates) holds point, or null.
    const CDesignStep* StepAt(CPixelPoint point) const;

    // A command's new step: rows (buffer rows, clipped to picture) are
    // taken, change runs, and they are taken again. A placement that ended:
    // the before pixels are the picture's undo copy, which then goes. Null
    // without the memory for them (change has run all the same).
    std::shared_ptr<CDesignStep> Record(std::string name, CRecipeStep recipe, CImageBuffer& picture,
                                        CPixelRect rows, const std::function<void()>& change);
    std::shared_ptr<CDesignStep> RecordPlacement(std::string name, CRecipeStep recipe, CUndoableImage& picture);
    // The change that adds steps at the end, in order, each under a new id.
    CDesignChange Appending(std::vector<std::shared_ptr<CDesignStep>> steps);
    CDesignChange Appending(std::shared_ptr<CDesignStep> step) { return Appending(std::vector{std::move(step)}); }
    // step joins history holding the change that appends made, which the
    // design then takes. A null one (no memory for its pixels) loses the
    // history and the design instead: the picture as it is, without its
    // undo copy, is their base now; false then.
    bool Add(CHistoryStep step, std::vector<std::shared_ptr<CDesignStep>> made, CEditHistory& history,
             CUndoableImage& picture);

    // Makes the step at index again as changed, or leaves it out when
    // changed is empty (a delete), and every later step after it, on
    // picture. Done, change says what happened, for Apply and the history.
    // Otherwise the picture is put back as it was, and player (when given)
    // says what the recipe player met. onStep is called before each step
    // that is drawn, with its index among the new steps.
    Result Remake(std::size_t index, const std::optional<CRecipeStep>& changed, CUndoableImage& picture,
                  CDesignChange& change, const std::function<void(std::size_t)>& onStep = {},
                  CRecipePlayer::Result* player = nullptr) const;

    // Whether Remake can change the step at index: it and every later step
    // still hold their pixels.
    bool CanRemake(std::size_t index) const;
    // The steps the design alone holds (the history holds none of them)
    // let their pixels go, oldest first, while those and historyBytes
    // exceed budget (a paste its picture, too); the newest step keeps its own.
    void KeepWithin(std::size_t budget, std::size_t historyBytes);

    // The design after or before change; the picture is the caller's.
    void Apply(const CDesignChange& change);
    void Revert(const CDesignChange& change);

private:
    static void Replace(std::vector<CDesignStepPtr>& steps, std::size_t first,
                        const std::vector<CDesignStepPtr>& out, const std::vector<CDesignStepPtr>& in);

    std::vector<CDesignStepPtr> m_steps;
    std::uint64_t m_nNextId = 1;
};
