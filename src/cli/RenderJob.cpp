/*
 * Carries out one render: makes the starting picture, plays the recipe's steps over it and writes
 * the result, turning each failure into a message on the host and an exit code. A transparent job
 * plays the recipe twice, over black and over white, and derives the transparency from how the two
 * pictures differ. Any status but kOk ends the job before saving, so a failed render never reaches
 * the output. Interruption is asked for at several points, because a signal can arrive during
 * reading, drawing or writing and then decides the exit code.
 */
#include "cli/RenderJob.h"

#include <optional>
#include <string>
#include <unistd.h>

#include "cli/SpooledInput.h"
#include "cli/TerminalRenderHost.h"
#include "elements/Color.h"
#include "elements/Random.h"
#include "host/SettingsStore.h"
#include "image/AlphaLayer.h"
#include "image/GLContext.h"
#include "image/PngCodec.h"
#include "image/UndoableImage.h"
#include "tools/RecipePlayer.h"
#include "tools/RecipeScaler.h"
#include "tools/ToolSet.h"

namespace {

// The --input picture at the scale; a PNG's transparent parts show
// background (a COLORREF). kOk, or the exit code of the failure: a picture
// too large at the scale is a bad argument.
int ReadInput(const std::string& path, std::uint32_t background, const CRecipeScaler& scale, CImageBuffer& image,
              CTerminalRenderHost& host)
{
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : "'" + path + "'";
    CSpooledInput spooled;
    std::string error;
    // LoadPicture reads from a path, so standard input is first copied to where spooled.Path()
    // points. The spool is declared outside this test so that it lives until the picture is
    // loaded.
    if (standardInput && !spooled.Spool(STDIN_FILENO, error)) {
        if (!CTerminalRenderHost::Interruption())  // the caller says so
            host.ShowMessage("cannot read " + name + ": " + error);
        return CRenderJob::kFailed;
    }
    BmpReadResult outcome;
    if (!image.LoadPicture(standardInput ? spooled.Path() : path, background, &outcome)) {
        host.ShowMessage("cannot read " + name + ": " + CStepList::PictureReadFailure(outcome));
        return CRenderJob::kFailed;
    }
    // Tested before enlarging, so that a size over the limit is reported as a bad argument and not
    // as a lack of memory. Fits leaves the rest of the message's sentence in error.
    if (!scale.Fits(image.Width(), image.Height(), error)) {
        host.ShowMessage("--scale: " + name + " of " + error);
        return CRenderJob::kUsage;
    }
    if (scale.ScalePicture(image))
        return CRenderJob::kOk;
    host.ShowMessage("no memory to enlarge " + name);
    return CRenderJob::kFailed;
}

// background, a COLORREF, is --background's or the layer pass's colour.
int MakePicture(const CRenderOptions& options, std::optional<std::uint32_t> background, CImageBuffer& image,
                CTerminalRenderHost& host)
{
    const CRecipeScaler scale(options.scale);
    // An input picture brings its own size, so the width and height options are not used. Without
    // a background its transparent parts go to black; the saved setting is not asked.
    if (!options.inputPath.empty())
        return ReadInput(options.inputPath, background.value_or(0), scale, image, host);
    // A blank picture is made at its scaled size from the start, whereas an input is read first
    // and enlarged afterwards.
    const int width = int(scale.Side(options.width)), height = int(scale.Side(options.height));
    if (!image.Create(width, height)) {
        host.ShowMessage("cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                         " pixels: too large");
        return CRenderJob::kFailed;
    }
    // The given background comes first, then the saved setting, then black.
    const std::uint32_t colour =
        background ? *background : std::uint32_t(Profile().GetProfileInt("Options", "BkgndColor", 0));
    image.Fill(CColor(colour, true).Packed());
    return CRenderJob::kOk;
}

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
    // Both pictures stay in memory until the layer is made, so the first one's undo is given up
    // before the second pass begins.
    overBlack.DiscardUndo();
    // The first pass has moved the generator on. Without this the second would draw other
    // elements, and the two pictures would differ for reasons other than transparency.
    SetRandomSeed(start);
    status = Render(0xFFFFFF, overWhite);
    if (status != kOk)
        return status;
    overWhite.DiscardUndo();
    CAlphaLayer layer;
    // Where an opaque element covers a pixel both passes agree; where nothing was drawn they
    // differ by the full 255 in each channel. Partial cover lies between.
    if (!layer.FromBlackWhite(overBlack.Image(), overWhite.Image())) {
        m_host.ShowMessage("no memory for the layer; nothing written");
        return kFailed;
    }
    return Save(layer);
}

int CRenderJob::Render(std::optional<std::uint32_t> background, CUndoableImage& picture)
{
    picture.KeepNoUndo();  // a cancelled render writes nothing, so nothing is undone
    // An interrupted read of standard input comes back as a plain kFailed with no message, so the
    // interruption is looked up here and given its own message and code.
    if (const int made = MakePicture(m_options, background, picture.Image(), m_host); made != kOk)
        return CTerminalRenderHost::Interruption() ? Interrupted("interrupted; nothing written") : made;

    // Afresh for each pass: the tools, the settings the steps set, and the
    // generator.
    CRecipePlayer player;
    const std::vector<CRecipeStep> steps = m_options.RecipeSteps();
    // The index counts the player's steps but is used on m_options.steps, so RecipeSteps must keep
    // one step for each option step, in the same order. The kNoPasteMemory message relies on this
    // too.
    player.onStep = [&](std::size_t i) { m_host.SetLabel(m_options.steps[i].text); };
    player.stopRequested = [] { return CTerminalRenderHost::Interruption() != 0; };
    if (m_options.scale != 1.0)
        player.scale.emplace(m_options.scale);
    // Without --state the state the tools left is where --vary starts.
    CRecipePlayer::Result result = player.Begin(m_options.state, m_options.StartOffset());
    // A failed Begin skips the steps, and the switch below reports it like a failure of Play.
    if (result == CRecipePlayer::Result::kDone)
        result = player.Play(steps, picture);
    switch (result) {
    case CRecipePlayer::Result::kDone:
        break;
    case CRecipePlayer::Result::kCancelled:
        return Interrupted("interrupted; nothing written");
    case CRecipePlayer::Result::kNoLight:
        m_host.ShowMessage("no memory for the light");
        return kFailed;
    // Counts as a bad argument, since the recipe asks for a tool this build lacks; running out of
    // memory or having no planet context is kFailed.
    case CRecipePlayer::Result::kToolMissing:
        m_host.ShowMessage("the " + std::string(ToolName(steps[player.LastStep()].tool)) +
                           " tool is not available in this build");
        return kUsage;
    case CRecipePlayer::Result::kNoPlanetContext:
        m_host.ShowMessage("cannot draw planets: " + CGLContext::LastError() + "; nothing written");
        return kFailed;
    case CRecipePlayer::Result::kNoPasteMemory:
        m_host.ShowMessage("no memory to enlarge the picture of " + m_options.steps[player.LastStep()].text +
                           "; nothing written");
        return kFailed;
    case CRecipePlayer::Result::kNoPlanetMemory:
        m_host.ShowMessage("nothing written");  // the element said why
        return kFailed;
    }
    // A signal can arrive after the player last asked whether to stop, and Play then still reports
    // kDone. Asking again keeps such a picture from being saved.
    if (CTerminalRenderHost::Interruption())
        return Interrupted("interrupted; nothing written");
    return kOk;
}

int CRenderJob::Save(const CImageBuffer& image)
{
    const std::string path = OutputPath();
    std::string reason;
    const PictureFormat format = m_options.OutputFormat();
    // Any format other than these two is written as a 24-bit bitmap.
    const bool saved = format == PictureFormat::kPng      ? image.SavePng(path, &reason)
                       : format == PictureFormat::kBitmap8 ? image.SaveBmp8(path, &reason)
                                                           : image.SaveBmp24(path, &reason);
    return Saved(saved, reason);
}

int CRenderJob::Save(const CAlphaLayer& layer)
{
    std::string reason;
    // Saved takes reason by reference, so it sees the text SavePng put there. The layer is written
    // as a PNG without asking OutputFormat.
    return Saved(layer.SavePng(OutputPath(), &reason), reason);
}

std::string CRenderJob::OutputPath() const
{
    // The writers take a path, so standard output has to be named as one.
    return m_options.outputPath == "-" ? "/dev/stdout" : m_options.outputPath;
}

int CRenderJob::Saved(bool saved, const std::string& reason)
{
    const std::string name = m_options.outputPath == "-" ? "standard output" : "'" + m_options.outputPath + "'";
    // Success is tested first: a signal that arrives once the file is complete does not turn a
    // finished save into a failure.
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
    // The signal's number is added to the base, so SIGTERM, 15, gives kSignalBase + 15 and a
    // calling script can tell which signal it was.
    return signal ? kSignalBase + signal : kInterrupted;  // a cancel with no signal was Ctrl-C's
}
