#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "host/OverlaySettingsStore.h"
#include "image/PixelRect.h"
#include "tools/RecipeScaler.h"
#include "tools/RecipeStep.h"
#include "tools/ToolSet.h"

class CUndoableImage;

// Makes a recipe's steps again on a picture, as the editor made them: one
// element per tool made as the editor's view makes them at start (some draw
// random numbers as they are made), each step's settings over the installed
// settings store, the generator started where each step says, and the
// selection that a star field without a rectangle fills.
//
// For its life the player installs a layer over the settings store that was
// installed when it was made, and puts that store back when it goes.
class CRecipePlayer {
public:
    enum class Result {
        kDone,
        kCancelled,        // g_bCancelRender, or stopRequested said so
        kNoLight,          // no memory for the sun
        kToolMissing,      // a step's tool is not in this build
        kNoPlanetContext,  // a planet could not be drawn: CGLContext::LastError says why
        kNoPlanetMemory,   // a planet could not be drawn; the element has said why
        kNoPasteMemory,    // no memory for a pasted picture enlarged to scale
    };

    CRecipePlayer();
    ~CRecipePlayer();
    CRecipePlayer(const CRecipePlayer&) = delete;
    CRecipePlayer& operator=(const CRecipePlayer&) = delete;

    // Reads the light settings, makes the sun if there is none, and sets the
    // generator to state, or leaves it where making the tools left it; either
    // is moved by startOffset, as is every seed and state of the steps.
    Result Begin(std::optional<std::int32_t> state = std::nullopt, std::uint32_t startOffset = 0);

    // Applies steps [first, end) to picture, in order. The steps before
    // first set their settings, state and selection but draw nothing: their
    // pixels are taken to be in the picture already. Hidden steps draw
    // nothing either. Stops at the first step that fails or is cancelled;
    // LastStep() says which.
    Result Play(std::span<const CRecipeStep> steps, CUndoableImage& picture, std::size_t first = 0);
    // The selection a star field without a rectangle fills now; empty for
    // none (it fills the whole picture then).
    const CPixelRect& Selection() const { return m_selection; }
    // The step Play applied last, or that ended it.
    std::size_t LastStep() const { return m_nLastStep; }

    // Set, Play makes the steps at this scale on a picture already scaled:
    // every rectangle and selection is scaled, and each pasted picture
    // enlarged to its scaled rectangle as it is put down.
    std::optional<CRecipeScaler> scale;
    // Called before each step that Play draws, with its index.
    std::function<void(std::size_t)> onStep;
    // Asked after each step that Play draws; true ends the replay as
    // cancelled (a request the render itself may not have seen).
    std::function<bool()> stopRequested;

private:
    void ApplySettings(const CRecipeStep& step);
    void Select(const CRecipeStep& step, const CUndoableImage& picture);
    Result Draw(const CRecipeStep& step, CUndoableImage& picture);
    std::int32_t Moved(std::int32_t start) const { return std::int32_t(std::uint32_t(start) + m_startOffset); }

    CSettingsStore& m_installed;
    COverlaySettingsStore m_settings;
    std::array<std::unique_ptr<CDesignElement>, kToolCount> m_tools;
    std::uint32_t m_startOffset = 0;
    CPixelRect m_selection;
    std::size_t m_nLastStep = 0;
};
