#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/StepList.h"

// What -o writes: a 24-bit or a 256-colour bitmap, or a PNG file.
enum class PictureFormat { kBitmap24, kBitmap8, kPng };

// The parsed command line of the headless renderer: its steps, and what it
// makes them on and writes.
struct CRenderOptions : CStepList {
    // The multiplier of --vary: odd, so that N and N + 1 start far apart and
    // every N below 2^30 (the generator's modulus) starts elsewhere.
    static constexpr std::uint32_t kVaryStep = 2654435761u;
    static constexpr std::uint32_t kMaxVary = (std::uint32_t(1) << 30) - 1;

    int width = 640, height = 480;
    std::string inputPath;  // "-": standard input
    std::optional<std::uint32_t> background;  // COLORREF
    std::string settingsPath;
    std::string outputPath;
    // --format; a name ending in .png gets PNG whatever is given here.
    PictureFormat format = PictureFormat::kBitmap24;
    // --vary N: every random start moved by N * kVaryStep (mod 2^32).
    std::uint32_t vary = 0;
    // The placed elements alone, as an RGBA PNG layer: rendered over black
    // and over white, the two giving each pixel's colour and opacity.
    bool transparent = false;
    // --scale K: the design made at K times its size (CRecipeScaler).
    double scale = 1.0;
    bool quiet = false;
    bool help = false;
    int helpTool = -1;  // --help TOOL: the tool whose settings to list
    bool version = false;
    // A --recipe was read: the settings start from the built-in defaults
    // (under --settings FILE when given), not from the editor's file.
    bool recipe = false;
    bool sizeGiven = false;

    // What -o gets: PNG for --format png or a name ending in .png.
    PictureFormat OutputFormat() const;
    // What --vary adds to every random start (mod 2^32).
    std::uint32_t StartOffset() const { return vary * kVaryStep; }
    // A seed or state as --vary moves it; --vary 0 leaves it as it is.
    std::int32_t Varied(std::int32_t start) const { return std::int32_t(std::uint32_t(start) + StartOffset()); }
};

// Reads argv into options; false with a one-line message in error on a bad
// argument. --recipe FILE reads the options of a recipe file (see
// CRecipeReader) in its place; a bad line's message names the file and line.
bool ParseRenderOptions(const std::vector<std::string>& args, CRenderOptions& options, std::string& error);

extern const char* const kRenderUsage;
