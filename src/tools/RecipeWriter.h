#pragma once

#include <string>

class CImageBuffer;
class CRecipe;

// Writes a recipe as a vastaria-render command file, one option per line:
// the base (--size, or --input naming the picture saved beside the recipe),
// --background, then for each placement the --set lines whose value differs
// from what the renderer would otherwise use (the built-in default, or an
// earlier placement's value), its --seed or --state and its --place.
class CRecipeWriter {
public:
    // The recipe's text; inputName is the base picture's file name, relative
    // to the recipe's folder (unused for a blank base).
    static std::string Text(const CRecipe& recipe, const std::string& inputName);
    // The base picture's name beside a recipe: "sky.vrecipe" gives "sky-base.png".
    static std::string BaseFileName(const std::string& recipePath);
    // Writes the recipe to path and, for a picture base, the base beside it
    // (picture, the document's picture now, when the base is it). False with
    // the reason when a file could not be written; neither file is then left
    // half-written.
    static bool Export(const CRecipe& recipe, const CImageBuffer& picture, const std::string& path,
                       std::string& reason);
};
