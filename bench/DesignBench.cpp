// Changing a step the picture is made of: twenty 2-D placements on a
// 1920 x 1080 picture, a change of the first, the middle or the last (all
// later steps render again), and Undo and Redo of a change of the first of
// a design on a 3840 x 2160 picture, which put pixels back without a render.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>

#include "elements/Placement.h"
#include "elements/Star.h"
#include "history/Design.h"
#include "host/MemorySettingsStore.h"
#include "host/SettingsStore.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"
#include "tools/Recipe.h"
#include "tools/ToolSet.h"

namespace {

// A design of count placements of the cheap 2-D tools, each about a fifth
// of the picture's size, rendered as the editor renders them.
struct CBenchDesign {
    CMemorySettingsStore settings;
    CUndoableImage picture;
    CDesign design;

    CBenchDesign(int width, int height, int count)
    {
        SetSettingsStore(&settings);
        picture.Image().Create(width, height);
        constexpr std::array kTools{kToolNebula, kToolStar, kToolGas, kToolVortex, kToolLensFlare};
        std::array<std::unique_ptr<CDesignElement>, kToolCount> tools;
        std::mt19937 dice(5);
        for (int i = 0; i < count; ++i) {
            const int tool = kTools[std::size_t(i) % kTools.size()];
            if (!tools[tool] && (tools[tool] = CreateToolElement(tool)))
                tools[tool]->LoadDefaults();
            const int w = width / 5, h = height / 5;
            const int left = int(dice() % unsigned(width - w)), top = int(dice() % unsigned(height - h));
            CRecipeStep step{.tool = tool, .rect = {left, top, left + w, top + h}, .start = std::int32_t(i * 97)};
            step.settings = CRecipe::SettingsOf(tool, *tools[tool], CLightSettings());
            PlaceDraggedElement(picture, *tools[tool], step.rect, step.start);
            design.Apply(design.Appending(design.RecordPlacement("Step", step, picture)));
        }
    }
    ~CBenchDesign() { SetSettingsStore(nullptr); }

    // Step index with another seed.
    CRecipeStep Reseeded(std::size_t index) const
    {
        CRecipeStep changed = design.Steps()[index]->recipe;
        changed.start += 1;
        return changed;
    }
};

void BM_ChangeStep(benchmark::State& state)
{
    CBenchDesign bench(1920, 1080, 20);
    const std::size_t index = std::size_t(state.range(0));
    const CRecipeStep changed = bench.Reseeded(index);
    for (auto _ : state) {
        CDesignChange change;
        if (bench.design.Remake(index, changed, bench.picture, change) != CDesign::Result::kDone) {
            state.SkipWithError("the change failed");
            return;
        }
        state.PauseTiming();
        change.PutBefore(bench.picture.Image());
        state.ResumeTiming();
    }
}

// Undo (range 0) or Redo (range 1) of a change of the first of five steps.
void BM_UndoRedoChange(benchmark::State& state)
{
    CBenchDesign bench(3840, 2160, 5);
    CDesignChange change;
    if (bench.design.Remake(0, bench.Reseeded(0), bench.picture, change) != CDesign::Result::kDone) {
        state.SkipWithError("the change failed");
        return;
    }
    const bool redo = state.range(0) == 1;
    CImageBuffer& image = bench.picture.Image();
    for (auto _ : state) {
        if (redo) {
            state.PauseTiming();
            change.PutBefore(image);
            state.ResumeTiming();
        }
        const bool put = redo ? change.PutAfter(image) : change.PutBefore(image);
        if (!redo) {
            state.PauseTiming();
            change.PutAfter(image);
            state.ResumeTiming();
        }
        if (!put) {
            state.SkipWithError("the pixels did not fit");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_ChangeStep)->Arg(0)->Arg(10)->Arg(19)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoRedoChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
