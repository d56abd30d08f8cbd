#include "tools/RecipePlayer.h"

#include "elements/Color.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "host/RenderHost.h"
#include "image/ImageBuffer.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/PlanetElement.h"

namespace {

CRecipePlayer::Result PlanetResult(const CDesignElement& element)
{
    const auto* planet = dynamic_cast<const CPlanetElement*>(&element);
    if (!planet)
        return CRecipePlayer::Result::kDone;
    switch (planet->LastRenderStatus()) {
    case CPlanetElement::RenderStatus::kDrawn:
        return CRecipePlayer::Result::kDone;
    case CPlanetElement::RenderStatus::kNoContext:
        return CRecipePlayer::Result::kNoPlanetContext;
    case CPlanetElement::RenderStatus::kNoMemory:
        return CRecipePlayer::Result::kNoPlanetMemory;
    }
    return CRecipePlayer::Result::kNoPlanetMemory;
}

// As the editor's Clear and Cut: the undo copy of rect, then the colour (a
// COLORREF) over it.
void FillArea(CUndoableImage& picture, const CPixelRect& rect, std::uint32_t color)
{
    picture.SaveUndo(rect);
    CPixelRect rows = rect;
    picture.Image().FlipRect(rows);
    picture.Image().FillRect(CColor(color, true).Packed(), rows);
}

// As the editor's paste placement: nothing when the picture would land
// wholly outside, else the undo copy and the blit. Scaled, the picture is
// first fitted to its rectangle; false when there is no memory for that.
bool Paste(CUndoableImage& picture, const CRecipeStep& given, bool scaled)
{
    CImageBuffer& image = picture.Image();
    CRecipeStep landed;
    bool noMemory = false;
    if (scaled && !CRecipeScaler::LandedPaste(given, image.Width(), image.Height(), landed, noMemory))
        return !noMemory;
    const CRecipeStep& step = scaled ? landed : given;
    CPixelRect inside;
    if (!step.picture || !inside.Intersect(step.rect, CPixelRect(0, 0, image.Width(), image.Height())))
        return true;
    picture.SaveUndo(step.rect);
    CPixelRect rows = step.rect;
    image.FlipRect(rows);
    image.Blit(*step.picture, rows, step.transparent, step.color, step.tolerance);
    return true;
}

}  // namespace

CRecipePlayer::CRecipePlayer() : m_installed(Profile()), m_settings(m_installed)
{
    SetSettingsStore(&m_settings);
    // As the editor's view makes them when it starts, from the generator's
    // first state: some tools draw random numbers as they are made (the
    // Earth's cloud distortion is never drawn again), so a player made in
    // the middle of a session must start where a fresh renderer starts.
    SetRandomSeed(kRandomStartState);
    for (int i = 0; i < kToolCount; ++i)
        if ((m_tools[i] = CreateToolElement(i)))
            m_tools[i]->LoadDefaults();
}

CRecipePlayer::~CRecipePlayer()
{
    m_tools = {};  // an element may read the settings as it goes
    SetSettingsStore(&m_installed);
}

CRecipePlayer::Result CRecipePlayer::Begin(std::optional<std::int32_t> state, std::uint32_t startOffset)
{
    m_startOffset = startOffset;
    // The view's light and the application's light settings, as the editor
    // sets them up at start.
    g_lightSettings.Load();
    if (g_lightList.empty() && !CreateSunLight(g_lightList))
        return Result::kNoLight;
    SetRandomSeed(Moved(state.value_or(GetRandomSeed())));
    return Result::kDone;
}

CRecipePlayer::Result CRecipePlayer::Play(std::span<const CRecipeStep> steps, CUndoableImage& picture,
                                          std::size_t first)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CRecipeStep scaled = scale ? scale->Step(steps[i]) : CRecipeStep();
        const CRecipeStep& step = scale ? scaled : steps[i];
        m_nLastStep = i;
        ApplySettings(step);
        if (step.hidden)
            continue;
        if (i < first) {
            Select(step, picture);
            continue;
        }
        if (onStep)
            onStep(i);
        const Result result = Draw(step, picture);
        if (result != Result::kDone)
            return result;
        if (stopRequested && stopRequested())
            return Result::kCancelled;
    }
    return Result::kDone;
}

// The settings changed: every tool and the sun read them again. Reading may
// draw random numbers (the planets' lattices, which their placement draws
// afresh), so the generator is left where it was.
void CRecipePlayer::ApplySettings(const CRecipeStep& step)
{
    for (const auto& [key, text] : step.settings)
        m_settings.Override(key.substr(0, key.find('/')), key.substr(key.find('/') + 1), text);
    if (!step.settings.empty()) {
        const std::int32_t state = GetRandomSeed();
        for (auto& tool : m_tools)
            if (tool)
                tool->LoadDefaults();
        g_lightSettings.Load();
        SetRandomSeed(state);
    }
    if (step.state)
        SetRandomSeed(Moved(*step.state));
    if (step.kind == CRecipeStep::Kind::kPlace && step.tool == kToolStarField && step.continuesSequence)
        SetRandomSeed(Moved(step.start));
}

// What the step does to the selection: a selection that reaches the
// picture replaces it, a cut or a paste ends it, and so does a tool that
// clears it.
void CRecipePlayer::Select(const CRecipeStep& step, const CUndoableImage& picture)
{
    const CImageBuffer& image = picture.Image();
    if (step.kind == CRecipeStep::Kind::kCut || step.kind == CRecipeStep::Kind::kPaste)
        m_selection = CPixelRect();
    if (step.kind != CRecipeStep::Kind::kPlace || !m_tools[step.tool])
        return;
    if (m_tools[step.tool]->ClearsSelection())
        m_selection = CPixelRect();
    CPixelRect inside;
    if (step.tool == kToolSelect && !step.rect.IsEmpty() &&
        inside.Intersect(step.rect, CPixelRect(0, 0, image.Width(), image.Height())))
        m_selection = step.rect;
}

CRecipePlayer::Result CRecipePlayer::Draw(const CRecipeStep& step, CUndoableImage& picture)
{
    switch (step.kind) {
    case CRecipeStep::Kind::kPaste:
        if (!Paste(picture, step, scale.has_value()))
            return Result::kNoPasteMemory;
        break;
    case CRecipeStep::Kind::kCut:
    case CRecipeStep::Kind::kClear:
        FillArea(picture, step.rect, step.color);
        break;
    case CRecipeStep::Kind::kPlace:
        break;
    }
    if (step.kind != CRecipeStep::Kind::kPlace) {
        Select(step, picture);
        return Result::kDone;
    }
    CDesignElement* element = m_tools[step.tool].get();
    if (!element)
        return Result::kToolMissing;
    Select(step, picture);
    if (step.tool == kToolSelect)
        return Result::kDone;
    const CImageBuffer& image = picture.Image();
    PlacementOutcome outcome;
    if (step.tool == kToolStarField) {
        const CPixelRect target = !step.fillsSelection ? step.rect
                                  : m_selection.IsEmpty() ? CPixelRect(0, 0, image.Width(), image.Height())
                                                          : m_selection;
        outcome = RenderIntoRect(picture, *element, target);
    } else {
        outcome = PlaceDraggedElement(picture, *element, step.rect, Moved(step.start));
    }
    if (outcome.result == PlacementResult::kCancelled)
        return Result::kCancelled;
    return outcome.result == PlacementResult::kPlaced ? PlanetResult(*element) : Result::kDone;
}
