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

// One step of the command line (--place, --select, --paste,
// --paste-transparent, --cut or --clear) in the order given. step says what
// it does; the options before it are kept apart until RecipeSteps.
struct CPlaceStep {
    CRecipeStep step;
    std::string text;  // as written, for messages
    CStepOptions before;
};

// What -o writes: a 24-bit or a 256-colour bitmap, or a PNG file.
enum class PictureFormat { kBitmap24, kBitmap8, kPng };

// The parsed command line of the headless renderer.
struct CRenderOptions {
    // The multiplier of --vary: odd, so that N and N + 1 start far apart and
    // every N below 2^30 (the generator's modulus) starts elsewhere.
    static constexpr std::uint32_t kVaryStep = 2654435761u;
    static constexpr std::uint32_t kMaxVary = (std::uint32_t(1) << 30) - 1;

    int width = 640, height = 480;
    std::string inputPath;  // "-": standard input
    std::optional<std::uint32_t> background;  // COLORREF
    std::int32_t seed = 0;
    // The random generator's state before the first placement, as the
    // editor's event log gives it for a star field click; unset: the state
    // the tools leave when they are made, as in a freshly started editor.
    std::optional<std::int32_t> state;
    std::string settingsPath;
    // The --set options after the last --place; like --seed and --state
    // there, they count as given before the first.
    std::vector<std::pair<std::string, std::string>> overrides;  // "Section/Value", text
    std::vector<CPlaceStep> steps;
    std::string outputPath;
    // --format; a name ending in .png gets PNG whatever is given here.
    PictureFormat format = PictureFormat::kBitmap24;
    // --vary N: every random start moved by N * kVaryStep (mod 2^32).
    std::uint32_t vary = 0;
    // The placed elements alone, as an RGBA PNG layer: rendered over black
    // and over white, the two giving each pixel's colour and opacity.
    bool transparent = false;
    bool quiet = false;
    bool help = false;
    int helpTool = -1;  // --help TOOL: the tool whose settings to list
    bool version = false;
    // A --recipe was read: the settings start from the built-in defaults
    // (under --settings FILE when given), not from the editor's file.
    bool recipe = false;
    bool sizeGiven = false;
    // While parsing: the options for the next step, and the pixels the
    // pastes hold so far.
    CStepOptions pending;
    std::int64_t pastedPixels = 0;

    // The steps as a recipe holds them, each with the options given before
    // it: a step's seed is the last --seed before it, else seed.
    std::vector<CRecipeStep> RecipeSteps() const;
    // What -o gets: PNG for --format png or a name ending in .png.
    PictureFormat OutputFormat() const;
    // A seed or state as --vary moves it; --vary 0 leaves it as it is.
    std::int32_t Varied(std::int32_t start) const
    {
        return std::int32_t(std::uint32_t(start) + vary * kVaryStep);
    }
};

// Reads argv into options; false with a one-line message in error on a bad
// argument. --recipe FILE reads the options of a recipe file (see
// CRecipeReader) in its place; a bad line's message names the file and line.
bool ParseRenderOptions(const std::vector<std::string>& args, CRenderOptions& options, std::string& error);

// Why a picture file could not be read, as the renderer says it.
std::string PictureReadFailure(BmpReadResult outcome);

extern const char* const kRenderUsage;
