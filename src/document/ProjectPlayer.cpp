#include "document/ProjectPlayer.h"

#include <map>
#include <optional>

#include "document/ProjectReader.h"
#include "history/EditHistory.h"
#include "host/RenderHost.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"

namespace {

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
                                           CEditHistory& history, std::vector<CRecipeStep>& recorded)
{
    const std::vector<CRecipeStep>& steps = project.steps;
    const CLightSettings light = g_lightSettings;
    std::map<std::string, std::string> settings;
    std::size_t merged = 0;
    // A step's pixels before it are the undo copy its drawing took; none
    // was taken when it drew nothing.
    auto record = [&](std::size_t i) {
        for (; merged <= i; ++merged)
            for (const auto& [key, text] : steps[merged].settings)
                settings[key] = text;
        if (!picture.UndoImage())
            return;
        CRecipeStep step = steps[i];
        step.settings.assign(settings.begin(), settings.end());
        if (recorded.empty() && !step.state && project.state)
            step.state = project.state;
        history.RecordPlacement(HistoryStepOf(step, step.kind == CRecipeStep::Kind::kPlace ? m_name(step.tool) : ""),
                                picture);
        recorded.push_back(std::move(step));
    };
    std::optional<std::size_t> drawing;
    CRecipePlayer player;
    player.onStep = [&](std::size_t i) {
        if (drawing)
            record(*drawing);
        drawing = i;
    };
    player.stopRequested = [] { return g_bCancelRender.load(); };
    g_bCancelRender = false;
    CRecipePlayer::Result result = player.Begin(project.state);
    if (result == CRecipePlayer::Result::kDone)
        result = player.Play(steps, picture);
    if (result == CRecipePlayer::Result::kDone && drawing)
        record(*drawing);
    m_nFailedLine = player.LastStep() < project.lines.size() ? project.lines[player.LastStep()] : 0;
    g_bCancelRender = false;
    g_lightSettings = light;
    return result;
}
