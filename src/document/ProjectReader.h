#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/ImageBuffer.h"
#include "tools/RecipeStep.h"

// A project as its recipe file gives it: the picture it starts from and the
// steps made on it, each with the line of the file that named it.
struct CProject {
    CImageBuffer base;
    bool blank = true;          // --size, not --input
    std::uint32_t background = 0;  // COLORREF
    std::vector<CRecipeStep> steps;
    std::vector<int> lines;
    // The generator's state before the first step; unset: where making the
    // tools leaves it.
    std::optional<std::int32_t> state;
};

// Reads a recipe file (File > Save Project and Export Recipe write them) for
// the editor to open: the lines vastaria-render reads for the picture
// (--input or --size, --background) and the steps, with the pictures they
// name. Options that only the renderer's output knows are refused, so that
// nothing a file says is quietly left out.
class CProjectReader {
public:
    // False with a message naming the file and, where one is to blame, its
    // line; project is then to be dropped.
    static bool Read(const std::string& path, std::uint32_t defaultBackground, CProject& project,
                     std::string& error);
};
