#include "document/ProjectPlayer.h"

#include <map>
#include <optional>

#include "document/ProjectReader.h"
#include "elements/Random.h"
#include "history/Design.h"
#include "history/EditHistory.h"
#include "host/MemorySettingsStore.h"
#include "host/RenderHost.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"
#include "tools/ToolSet.h"

namespace {

// Puts the settings store back that was installed when it was made.
class CInstalledStore {
public:
    CInstalledStore() : m_store(Profile()) {}
    ~CInstalledStore() { SetSettingsStore(&m_store); }
    CInstalledStore(const CInstalledStore&) = delete;
    CInstalledStore& operator=(const CInstalledStore&) = delete;

private:
    CSettingsStore& m_store;
};

CHistoryStep HistoryStepOf(const CRecipeStep& step, const std::string& name)
{
    switch (step.kind) {
    case CRecipeStep::Kind::kPaste:
        return CHistoryStep::Paste(*step.picture, step.rect, step.transparent, step.color, step.tolerance);
    case CRecipeStep::Kind::kCut:
        return CHistoryStep::Fill(HistoryStepKind::kCut, step.rect, step.color);
    case CRecipeStep::Kind::kClear:
        return CHistoryStep::Fill(HistoryStepKind::kClear, step.rect, step.color);
    case CRecipeStep::Kind::kPlace:
        break;
    }
    return CHistoryStep::Placement(name, step);
}

}  // namespace

CRecipePlayer::Result CProjectPlayer::Play(const CProject& project, CUndoableImage& picture,
                                           CEditHistory& history, CDesign& design, std::vector<CRecipeStep>& recorded)
{
    const std::vector<CRecipeStep>& steps = project.steps;
    const CLightSettings light = g_lightSettings;
    std::map<std::string, std::string> settings;
    std::size_t merged = 0;
    std::size_t made = 0;
    // A step as it stands on its own: every setting the steps up to it set,
    // and for the first, the state the project starts from.
    auto standAlone = [&](std::size_t i, CRecipeStep step, bool first) {
        for (; merged <= i; ++merged)
            for (const auto& [key, text] : steps[merged].settings)
                settings[key] = text;
        step.settings.assign(settings.begin(), settings.end());
        if (first && !step.state && project.state)
            step.state = project.state;
        ++made;
        return step;
    };
    auto historyStep = [&](const CRecipeStep& step) {
        return HistoryStepOf(step, step.kind == CRecipeStep::Kind::kPlace ? m_name(step.tool) : "");
    };
    // The steps of the design not yet in it, and the step of history that
    // is to hold them: a hidden step comes and goes with the drawn step
    // after it, those after the last drawn step with that one.
    std::vector<std::shared_ptr<CDesignStep>> group;
    std::optional<CHistoryStep> pending;
    std::size_t handled = 0;
    auto takeHidden = [&](std::size_t end) {
        std::vector<CRecipeStep> hidden;
        for (; handled < end; ++handled)
            if (steps[handled].hidden)
                hidden.push_back(standAlone(handled, steps[handled], made == 0));
        return hidden;
    };
    // They draw nothing: no undo copy gives them pixels.
    auto addHidden = [&](const std::vector<CRecipeStep>& hidden) {
        for (const CRecipeStep& step : hidden)
            group.push_back(design.RecordPlacement(historyStep(step).Name(), step, picture));
    };
    auto commit = [&] {
        if (pending)
            design.Add(std::move(*pending), std::move(group), history, picture);
        else if (!group.empty())
            design.Apply(design.Appending(std::move(group)));
        pending.reset();
        group.clear();
    };
    // The step drawing now, when a star field, as the editor records a
    // click: the rectangle it fills and the generator state it found, which
    // the steps before it (hidden ones and selections too) set and which it
    // then no longer needs.
    std::optional<CRecipeStep> starField;
    // A step's pixels before it are the undo copy its drawing took; none
    // was taken when it drew nothing.
    auto record = [&](std::size_t i) {
        if (!picture.UndoImage())
            return;
        const std::vector<CRecipeStep> hidden = takeHidden(i);
        handled = i + 1;
        CRecipeStep step = standAlone(i, starField ? *starField : steps[i], recorded.empty());
        CHistoryStep drawn = historyStep(step);
        std::shared_ptr<CDesignStep> pixels = design.RecordPlacement(drawn.Name(), step, picture);
        commit();
        addHidden(hidden);
        group.push_back(std::move(pixels));
        pending = std::move(drawn);
        recorded.push_back(std::move(step));
    };
    std::optional<std::size_t> drawing;
    // As vastaria-render plays a recipe: over the built-in settings, not the
    // user's, so that the picture is the same on any machine.
    CMemorySettingsStore builtin;
    CInstalledStore installed;
    SetSettingsStore(&builtin);
    CRecipePlayer player;
    player.onStep = [&](std::size_t i) {
        if (drawing)
            record(*drawing);
        drawing = i;
        const CRecipeStep& step = steps[i];
        starField.reset();
        if (step.kind != CRecipeStep::Kind::kPlace || step.tool != kToolStarField)
            return;
        const CImageBuffer& image = picture.Image();
        starField = step;
        starField->continuesSequence = true;
        starField->start = GetRandomSeed();
        starField->state.reset();
        if (step.fillsSelection)
            starField->rect = player.Selection().IsEmpty() ? CPixelRect(0, 0, image.Width(), image.Height())
                                                          : player.Selection();
        starField->fillsSelection = false;
    };
    player.stopRequested = [] { return g_bCancelRender.load(); };
    g_bCancelRender = false;  // an Escape that ended an earlier render is not for these steps
    CRecipePlayer::Result result = player.Begin(project.state);
    if (result == CRecipePlayer::Result::kDone)
        result = player.Play(steps, picture);
    if (result == CRecipePlayer::Result::kDone) {
        if (drawing)
            record(*drawing);
        addHidden(takeHidden(steps.size()));
        commit();
    }
    m_nFailedLine = player.LastStep() < project.lines.size() ? project.lines[player.LastStep()] : 0;
    g_lightSettings = light;
    return result;
}
