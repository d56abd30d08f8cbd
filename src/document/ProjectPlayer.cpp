#include "document/ProjectPlayer.h"

#include <map>
#include <optional>
#include <utility>

#include "document/ProjectReader.h"
#include "elements/Random.h"
#include "history/Design.h"
#include "history/EditHistory.h"
#include "host/MemorySettingsStore.h"
#include "host/RenderHost.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"
#include "tools/Recipe.h"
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

// The project's steps as they are made, each with every setting the steps
// up to it set, and for the first, the state the project starts from. A
// placement also carries the built-in value of each setting of its tool
// that none set, as the editor records every setting a placement used: made
// again in the editor, over the user's settings, it draws the same.
class CStandAlone {
public:
    // Made over the built-in settings, before the player lays the steps'
    // over them.
    explicit CStandAlone(const CProject& project) : m_project(project)
    {
        // Making an element may draw random numbers, which the steps' own
        // must not see.
        const std::int32_t state = GetRandomSeed();
        for (const CRecipeStep& step : project.steps) {
            if (step.kind != CRecipeStep::Kind::kPlace || m_builtin.contains(step.tool))
                continue;
            CRecipeSettings& settings = m_builtin[step.tool];
            if (std::unique_ptr<CDesignElement> element = CreateToolElement(step.tool)) {
                element->LoadDefaults();
                settings = CRecipe::SettingsOf(step.tool, *element, CLightSettings());
            }
        }
        SetRandomSeed(state);
    }

    CRecipeStep Of(std::size_t i, CRecipeStep step, bool first)
    {
        for (; m_nMerged <= i; ++m_nMerged)
            for (const auto& [key, text] : m_project.steps[m_nMerged].settings)
                m_settings[key] = text;
        std::map<std::string, std::string> settings = m_settings;
        if (step.kind == CRecipeStep::Kind::kPlace)
            for (const auto& [key, text] : m_builtin[step.tool])
                settings.emplace(key, text);
        step.settings.assign(settings.begin(), settings.end());
        if (first && !step.state && m_project.state)
            step.state = m_project.state;
        return step;
    }

private:
    const CProject& m_project;
    std::map<std::string, std::string> m_settings;
    std::size_t m_nMerged = 0;
    std::map<int, CRecipeSettings> m_builtin;
};

using CNamedSteps = std::vector<std::pair<std::string, CRecipeStep>>;

// The steps made, into the design and the history as the editor records
// them. A hidden step comes and goes with the drawn step after it, those
// after the last drawn step with that one; so a group waits for the next
// drawn step, or the end.
class CStepGroups {
public:
    CStepGroups(CEditHistory& history, CDesign& design, CUndoableImage& picture)
        : m_history(history), m_design(design), m_picture(picture)
    {
    }

    // A step drawn (its pixels before are the picture's undo copy) after
    // the hidden steps since the last, each with its name.
    void Drawn(CHistoryStep step, const CRecipeStep& recipe, const CNamedSteps& hidden)
    {
        std::shared_ptr<CDesignStep> pixels = m_design.RecordPlacement(step.Name(), recipe, m_picture);
        Commit();
        AddHidden(hidden);
        m_group.push_back(std::move(pixels));
        m_pending = std::move(step);
    }
    void Finish(const CNamedSteps& hidden)
    {
        AddHidden(hidden);
        Commit();
    }

private:
    // They draw nothing: no undo copy gives them pixels.
    void AddHidden(const CNamedSteps& hidden)
    {
        for (const auto& [name, recipe] : hidden)
            m_group.push_back(m_design.RecordPlacement(name, recipe, m_picture));
    }
    void Commit()
    {
        if (m_pending)
            m_design.Add(std::move(*m_pending), std::move(m_group), m_history, m_picture);
        else if (!m_group.empty())
            m_design.Apply(m_design.Appending(std::move(m_group)));  // no step drawn to undo them with
        m_pending.reset();
        m_group.clear();
    }

    CEditHistory& m_history;
    CDesign& m_design;
    CUndoableImage& m_picture;
    std::vector<std::shared_ptr<CDesignStep>> m_group;
    std::optional<CHistoryStep> m_pending;
};

}  // namespace

CRecipePlayer::Result CProjectPlayer::Play(const CProject& project, CUndoableImage& picture,
                                           CEditHistory& history, CDesign& design, std::vector<CRecipeStep>& recorded)
{
    const std::vector<CRecipeStep>& steps = project.steps;
    const CLightSettings light = g_lightSettings;
    // As vastaria-render plays a recipe: over the built-in settings, not the
    // user's, so that the picture is the same on any machine.
    CMemorySettingsStore builtin;
    CInstalledStore installed;
    SetSettingsStore(&builtin);
    CStandAlone standAlone(project);
    CStepGroups groups(history, design, picture);
    auto historyStep = [&](const CRecipeStep& step) {
        return HistoryStepOf(step, step.kind == CRecipeStep::Kind::kPlace ? m_name(step.tool) : "");
    };
    // The hidden steps from handled to end.
    std::size_t handled = 0;
    bool first = true;
    CNamedSteps hidden;
    auto takeHidden = [&](std::size_t end) {
        hidden.clear();
        for (; handled < end; ++handled)
            if (steps[handled].hidden) {
                CRecipeStep step = standAlone.Of(handled, steps[handled], std::exchange(first, false));
                hidden.emplace_back(historyStep(step).Name(), std::move(step));
            }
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
        takeHidden(i);
        handled = i + 1;
        first = false;
        CRecipeStep step = standAlone.Of(i, starField ? *starField : steps[i], recorded.empty());
        groups.Drawn(historyStep(step), step, hidden);
        recorded.push_back(std::move(step));
    };
    std::optional<std::size_t> drawing;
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
        takeHidden(steps.size());
        groups.Finish(hidden);
    }
    m_nFailedLine = player.LastStep() < project.lines.size() ? project.lines[player.LastStep()] : 0;
    g_lightSettings = light;
    return result;
}
