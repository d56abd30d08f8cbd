#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/BitmapReadResult.h"
#include "image/PixelRect.h"
#include "tools/RecipeStep.h"

// The --set, --seed, --state and --hidden options given before a step: they
// take effect there, in the order given, and (but --hidden) hold for the
// steps after it.
struct CStepOptions {
    std::vector<std::pair<std::string, std::string>> overrides;  // "Section/Value", text
    std::optional<std::int32_t> seed;
    // The random generator's state to start this placement from.
    std::optional<std::int32_t> state;
    bool hidden = false;
};

// One step (--place, --select, --paste, --paste-transparent, --cut or
// --clear) in the order given. step says what it does; the options before
// it are kept apart until RecipeSteps.
struct CPlaceStep {
    CRecipeStep step;
    std::string text;  // as written, for messages
    CStepOptions before;
};

// The steps of a recipe or a command line, read one option and its value at
// a time in the order given: the step options above and their --set, --seed,
// --state and --hidden. A pasted picture is read when its option is, so that
// a bad file is refused where it is named. vastaria-render reads its command
// line and recipes with it, the editor a recipe it opens.
class CStepList {
public:
    // Whether option is one of those Take takes; --hidden takes no value,
    // every other one.
    static bool Takes(const std::string& option);
    static bool IsFlag(const std::string& option) { return option == "--hidden"; }
    // Takes option (one that Takes) with its value; false with a one-line
    // message in error.
    bool Take(const std::string& option, const std::string& value, std::string& error);
    // Once every option is taken: those after the last step count as given
    // before the first. False when a --hidden has no step after it.
    bool Finish(std::string& error);
    // The steps as a recipe holds them, each with the options given before
    // it: a step's seed is the last --seed before it, else seed.
    std::vector<CRecipeStep> RecipeSteps() const;

    // A whole number, decimal or 0x hexadecimal, from low to high.
    static bool ParseNumber(const std::string& text, long long low, long long high, long long& value);
    // A number within plus or minus 10^9.
    static bool ParseInt(const std::string& text, int& value);
    // WIDTHxHEIGHT (or X), both positive.
    static bool ParseSize(const std::string& text, int& width, int& height);
    // LEFT,TOP,RIGHT,BOTTOM, normalised.
    static bool ParseRect(const std::string& text, CPixelRect& rect);
    // Why a picture file could not be read.
    static std::string PictureReadFailure(BmpReadResult outcome);

    // The --set options after the last step; like --seed and --state there,
    // they count as given before the first.
    std::vector<std::pair<std::string, std::string>> overrides;  // "Section/Value", text
    std::int32_t seed = 0;
    // The random generator's state before the first placement, as the
    // editor's event log gives it for a star field click; unset: the state
    // the tools leave when they are made, as in a freshly started editor.
    std::optional<std::int32_t> state;
    std::vector<CPlaceStep> steps;

    // While reading: the options for the next step, and the pixels the
    // pastes hold so far.
    CStepOptions pending;
    std::int64_t pastedPixels = 0;
};
