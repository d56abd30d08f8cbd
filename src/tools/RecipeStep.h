#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "image/PixelRect.h"

// The settings of one placement: "Section/Key" and the value's text, which
// reads back to the same number (colours 0xBBGGRR).
using CRecipeSettings = std::vector<std::pair<std::string, std::string>>;

// One placement as the editor made it, enough to make it again: the tool,
// its rectangle in image coordinates, where its random numbers started and
// every setting it used.
struct CRecipeStep {
    int tool = 0;
    CPixelRect rect;
    // A star field click continues the generator's sequence: start is the
    // state it found. Every other placement starts from the seed start.
    bool continuesSequence = false;
    std::int32_t start = 0;
    CRecipeSettings settings;
};
