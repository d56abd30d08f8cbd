// The renderer's command line: the bytes split at NUL into arguments, parsed
// and checked as vastaria-render does before it renders. Nothing is rendered
// or written: an accepted line may ask for a picture of any size and name any
// file. The --set values are read by every tool it places, as a render would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/RenderOptions.h"
#include "tools/ParameterHelp.h"
#include "host/MemorySettingsStore.h"
#include "host/OverlaySettingsStore.h"
#include "image/ImageBuffer.h"
#include "tools/ToolSet.h"

namespace {

std::vector<std::string> SplitAtNul(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(char(data[i]));
        }
    }
    if (!arg.empty())
        args.push_back(arg);
    return args;
}

// What the renderer relies on once the line is accepted.
void CheckAccepted(const CRenderOptions& options)
{
    if (options.help || options.version) {  // either prints and ends: nothing else is needed
        if (options.help && options.helpTool >= 0 && ToolParameterText(options.helpTool).empty())
            std::abort();
        return;
    }
    if (options.outputPath.empty() || options.width <= 0 || options.height <= 0)
        std::abort();
    if (options.format != PictureFormat::kBitmap24 && options.format != PictureFormat::kBitmap8 &&
        options.format != PictureFormat::kPng)
        std::abort();
    if (options.transparent && options.OutputFormat() != PictureFormat::kPng)
        std::abort();
    for (const CRecipeStep& step : options.RecipeSteps()) {
        if (step.tool < 0 || step.tool >= kToolCount || (step.fillsSelection && step.tool != kToolStarField))
            std::abort();
        if (step.rect.left > step.rect.right || step.rect.top > step.rect.bottom)
            std::abort();
        if ((step.kind == CRecipeStep::Kind::kPaste) != bool(step.picture))
            std::abort();
    }
    CMemorySettingsStore base;
    COverlaySettingsStore store(base);
    for (const auto& [key, text] : options.overrides) {
        const std::size_t slash = key.find('/');
        if (slash == 0 || slash == std::string::npos || slash + 1 >= key.size())
            std::abort();
        store.Override(key.substr(0, slash), key.substr(slash + 1), text);
    }
    SetSettingsStore(&store);
    for (const CPlaceStep& step : options.steps)
        if (auto element = CreateToolElement(step.step.tool))
            element->LoadDefaults();
    SetSettingsStore(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CRenderOptions options;
    std::string error;
    if (ParseRenderOptions(SplitAtNul(data, size), options, error))
        CheckAccepted(options);
    else if (error.empty())
        std::abort();
    return 0;
}
