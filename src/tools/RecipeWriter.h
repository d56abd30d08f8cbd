#pragma once

#include <string>

class CImageBuffer;
class CRecipe;

// Writes a recipe as a vastaria-render command file, one option per line:
// the base (--size, or --input naming the picture saved beside the recipe),
// --background, then for each step the --set lines whose value differs from
// what the renderer would otherwise use (the built-in default, or an earlier
// step's value), --hidden for a hidden one, and for a placement its --seed or
// --state and its --place; a paste's --paste or --paste-transparent names its
// picture, saved beside the recipe; a cut or a clear is --cut or --clear.
class CRecipeWriter {
public:
    // The recipe's text; inputName is the base picture's file name, relative
    // to the recipe's folder (unused for a blank base); the pastes' pictures
    // are named after recipePath.
    static std::string Text(const CRecipe& recipe, const std::string& inputName,
                            const std::string& recipePath = {});
    // The base picture's name beside a recipe: "sky.vrecipe" gives "sky-base.png".
    static std::string BaseFileName(const std::string& recipePath);
    // The picture of the recipe's paste number (from 1): "sky-paste-1.png".
    static std::string PasteFileName(const std::string& recipePath, int number);
    // Writes the pictures beside path, then the recipe: for a picture base
    // the base (picture, the document's picture now, when the base is it)
    // and each paste's picture. False with the reason when a file could not
    // be written; no file is then left half-written, and the recipe is not
    // written.
    static bool Export(const CRecipe& recipe, const CImageBuffer& picture, const std::string& path,
                       std::string& reason);
};
