#include "cli/RenderJob.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "cli/SpooledInput.h"
#include "cli/TerminalRenderHost.h"
#include "elements/Color.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "host/OverlaySettingsStore.h"
#include "host/SettingsStore.h"
#include "image/AlphaLayer.h"
#include "image/GLContext.h"
#include "image/PngCodec.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/PlanetElement.h"
#include "tools/ToolSet.h"

namespace {

// The --input picture; a PNG's transparent parts show background (a
// COLORREF).
bool ReadInput(const std::string& path, std::uint32_t background, CImageBuffer& image, CTerminalRenderHost& host)
{
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : "'" + path + "'";
    CSpooledInput spooled;
    std::string error;
    if (standardInput && !spooled.Spool(STDIN_FILENO, error)) {
        if (!CTerminalRenderHost::Interruption())  // the caller says so
            host.ShowMessage("cannot read " + name + ": " + error);
        return false;
    }
    BmpReadResult outcome;
    if (image.LoadPicture(standardInput ? spooled.Path() : path, background, &outcome))
        return true;
    host.ShowMessage("cannot read " + name + ": " +
                     (outcome == BmpReadResult::kOutOfMemory ? "Out of memory."
                      : outcome == BmpReadResult::kCannotOpen ? "cannot open the file"
                                                              : "not a bitmap or PNG file this program reads"));
    return false;
}

// background, a COLORREF, is --background's or the layer pass's colour.
bool MakePicture(const CRenderOptions& options, std::optional<std::uint32_t> background, CImageBuffer& image,
                 CTerminalRenderHost& host)
{
    if (!options.inputPath.empty())
        return ReadInput(options.inputPath, background.value_or(0), image, host);
    if (!image.Create(options.width, options.height)) {
        host.ShowMessage("cannot make a picture of " + std::to_string(options.width) + "x" +
                         std::to_string(options.height) + " pixels: too large");
        return false;
    }
    const std::uint32_t colour =
        background ? *background : std::uint32_t(Profile().GetProfileInt("Options", "BkgndColor", 0));
    image.Fill(CColor(colour, true).Packed());
    return true;
}

// A planet that could not be drawn fails the job: the picture would lack it.
bool PlanetFailed(const CDesignElement& element, CTerminalRenderHost& host)
{
    const auto* planet = dynamic_cast<const CPlanetElement*>(&element);
    if (!planet)
        return false;
    switch (planet->LastRenderStatus()) {
    case CPlanetElement::RenderStatus::kDrawn:
        return false;
    case CPlanetElement::RenderStatus::kNoContext:
        host.ShowMessage("cannot draw planets: " + CGLContext::LastError() + "; nothing written");
        return true;
    case CPlanetElement::RenderStatus::kNoMemory:
        host.ShowMessage("nothing written");  // the element said why
        return true;
    }
    return true;
}

using CToolElements = std::array<std::unique_ptr<CDesignElement>, kToolCount>;

// The settings changed between placements: every tool and the sun read them
// again. Reading may draw random numbers (the planets' lattices, which their
// placement draws afresh), so the generator is left where it was.
void ReloadSettings(CToolElements& tools)
{
    const std::int32_t state = GetRandomSeed();
    for (auto& tool : tools)
        if (tool)
            tool->LoadDefaults();
    g_lightSettings.Load();
    SetRandomSeed(state);
}

// A step's --set options, then its --seed and --state (the state as --vary
// moves it).
void ApplyStepOptions(const CRenderOptions& options, const CStepOptions& before, CToolElements& tools,
                      COverlaySettingsStore& settings, std::int32_t& seed)
{
    for (const auto& [key, text] : before.overrides)
        settings.Override(key.substr(0, key.find('/')), key.substr(key.find('/') + 1), text);
    if (!before.overrides.empty())
        ReloadSettings(tools);
    seed = before.seed.value_or(seed);
    if (before.state)
        SetRandomSeed(options.Varied(*before.state));
}

// Puts the store back when a pass ends, however it ends.
class CInstalledStore {
public:
    explicit CInstalledStore(CSettingsStore& store) : m_previous(Profile()) { SetSettingsStore(&store); }
    ~CInstalledStore() { SetSettingsStore(&m_previous); }

private:
    CSettingsStore& m_previous;
};

}  // namespace

int CRenderJob::Run()
{
    if (!m_options.transparent) {
        CUndoableImage picture;
        const int status = Render(m_options.background, picture);
        picture.DiscardUndo();  // nothing is undone here, and saving wants the memory
        return status == kOk ? Save(picture.Image()) : status;
    }
    // Both passes start from the random state of a freshly started renderer,
    // so they place the same elements.
    const std::int32_t start = GetRandomSeed();
    CUndoableImage overBlack, overWhite;
    int status = Render(0x000000, overBlack);
    if (status != kOk)
        return status;
    overBlack.DiscardUndo();
    SetRandomSeed(start);
    status = Render(0xFFFFFF, overWhite);
    if (status != kOk)
        return status;
    overWhite.DiscardUndo();
    CAlphaLayer layer;
    if (!layer.FromBlackWhite(overBlack.Image(), overWhite.Image())) {
        m_host.ShowMessage("no memory for the layer; nothing written");
        return kFailed;
    }
    return Save(layer);
}

int CRenderJob::Render(std::optional<std::uint32_t> background, CUndoableImage& picture)
{
    if (!MakePicture(m_options, background, picture.Image(), m_host))
        return CTerminalRenderHost::Interruption() ? Interrupted("interrupted; nothing written") : kFailed;

    // The --set options between placements go over the installed settings,
    // afresh for each pass.
    COverlaySettingsStore stepSettings(Profile());
    CInstalledStore installed(stepSettings);

    // The editor's view makes every tool's element at start, in tool order;
    // some draw random numbers as they are made, so do the same here.
    CToolElements tools;
    for (int i = 0; i < kToolCount; ++i)
        if ((tools[i] = CreateToolElement(i)))
            tools[i]->LoadDefaults();

    // The view's light and the application's light settings, as the editor
    // sets them up at start.
    g_lightSettings.Load();
    if (g_lightList.empty() && !CreateSunLight(g_lightList)) {
        m_host.ShowMessage("no memory for the light");
        return kFailed;
    }

    // Without --state the state the tools left is where --vary starts.
    SetRandomSeed(m_options.Varied(m_options.state.value_or(GetRandomSeed())));
    CPixelRect selection;
    const CImageBuffer& image = picture.Image();
    std::int32_t seed = m_options.seed;
    for (const CPlaceStep& step : m_options.steps) {
        ApplyStepOptions(m_options, step.before, tools, stepSettings, seed);
        CDesignElement* element = tools[step.tool].get();
        if (!element) {
            m_host.ShowMessage("the " + std::string(ToolName(step.tool)) + " tool is not available in this build");
            return kUsage;
        }
        if (element->ClearsSelection())
            selection = CPixelRect();
        m_host.SetLabel(step.text);
        if (step.tool == kToolSelect) {
            CPixelRect inside;
            if (!step.rect->IsEmpty() && inside.Intersect(*step.rect, CPixelRect(0, 0, image.Width(), image.Height())))
                selection = *step.rect;
            continue;
        }
        PlacementOutcome outcome;
        if (step.tool == kToolStarField) {
            CPixelRect target = step.rect ? *step.rect
                                : selection.IsEmpty() ? CPixelRect(0, 0, image.Width(), image.Height())
                                                      : selection;
            outcome = RenderIntoRect(picture, *element, target);
        } else {
            outcome = PlaceDraggedElement(picture, *element, *step.rect, m_options.Varied(seed));
        }
        if (outcome.result == PlacementResult::kCancelled || CTerminalRenderHost::Interruption())
            return Interrupted("interrupted; nothing written");
        if (outcome.result == PlacementResult::kPlaced && PlanetFailed(*element, m_host))
            return kFailed;
    }

    if (CTerminalRenderHost::Interruption())
        return Interrupted("interrupted; nothing written");
    return kOk;
}

int CRenderJob::Save(const CImageBuffer& image)
{
    const std::string path = OutputPath();
    std::string reason;
    const PictureFormat format = m_options.OutputFormat();
    const bool saved = format == PictureFormat::kPng      ? image.SavePng(path, &reason)
                       : format == PictureFormat::kBitmap8 ? image.SaveBmp8(path, &reason)
                                                           : image.SaveBmp24(path, &reason);
    return Saved(saved, reason);
}

int CRenderJob::Save(const CAlphaLayer& layer)
{
    std::string reason;
    return Saved(layer.SavePng(OutputPath(), &reason), reason);
}

std::string CRenderJob::OutputPath() const
{
    return m_options.outputPath == "-" ? "/dev/stdout" : m_options.outputPath;
}

int CRenderJob::Saved(bool saved, const std::string& reason)
{
    const std::string name = m_options.outputPath == "-" ? "standard output" : "'" + m_options.outputPath + "'";
    if (saved)
        return kOk;
    if (CTerminalRenderHost::Interruption())
        return Interrupted("interrupted while writing " + name + "; no file was replaced");
    m_host.ShowMessage("cannot write " + name + ": " + reason);
    return kFailed;
}

int CRenderJob::Interrupted(const std::string& message)
{
    m_host.ShowMessage(message);
    const int signal = CTerminalRenderHost::Interruption();
    return signal ? kSignalBase + signal : kInterrupted;  // a cancel with no signal was Ctrl-C's
}
