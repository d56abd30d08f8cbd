#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/PixelRect.h"

class CImageBuffer;

// The settings of one placement: "Section/Key" and the value's text, which
// reads back to the same number (colours 0xBBGGRR).
using CRecipeSettings = std::vector<std::pair<std::string, std::string>>;

// One step as the editor made it, enough to make it again: a placement (the
// tool, its rectangle in image coordinates, where its random numbers started
// and every setting it used), a paste, a cut or a clear.
struct CRecipeStep {
    enum class Kind { kPlace, kPaste, kCut, kClear };

    int tool = 0;
    CPixelRect rect;
    // A star field click continues the generator's sequence: start is the
    // state it found. Every other placement starts from the seed start.
    bool continuesSequence = false;
    std::int32_t start = 0;
    // Set over those of the steps before; they hold for the steps after.
    CRecipeSettings settings;

    Kind kind = Kind::kPlace;
    // Kept but not applied: its settings and state still hold for the steps
    // after it, but the picture and the selection stay as they are.
    bool hidden = false;
    // What only a command line says: a generator state set before a step
    // that does not start from it (a later star field goes on from it when
    // the step places nothing), ...
    std::optional<std::int32_t> state;
    // ... and a star field given no rectangle, which fills the selection or
    // the whole picture. A star field without continuesSequence goes on from
    // wherever the step before left the generator.
    bool fillsSelection = false;

    // kPaste: the picture put down at rect, which has its size; transparent
    // leaves out the pixels within tolerance of color (red in bits 0-7,
    // green 8-15, blue 16-23). kCut, kClear: rect is filled with color. The
    // colours are COLORREFs.
    std::shared_ptr<const CImageBuffer> picture;
    bool transparent = false;
    std::uint32_t color = 0;
    std::uint32_t tolerance = 0;
};
