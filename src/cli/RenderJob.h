#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/RenderOptions.h"

class CAlphaLayer;
class CImageBuffer;
class CUndoableImage;
class CTerminalRenderHost;

// Carries out one command line: makes or reads the picture, has the recipe
// player apply the steps as the editor made them, and writes the result. The
// installed settings store supplies the element parameters.
class CRenderJob {
public:
    // A signal stops the job with 128 + its number: 130 for Ctrl-C, 143 for
    // SIGTERM, 129 for SIGHUP.
    enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2, kSignalBase = 128, kInterrupted = kSignalBase + 2 };

    CRenderJob(const CRenderOptions& options, CTerminalRenderHost& host) : m_options(options), m_host(host) {}
    int Run();

private:
    // Makes the picture on background (a COLORREF; unset: the settings') and
    // applies the steps to it; kOk or the exit code of the failure.
    int Render(std::optional<std::uint32_t> background, CUndoableImage& picture);
    int Interrupted(const std::string& message);
    int Save(const CImageBuffer& image);
    int Save(const CAlphaLayer& layer);
    std::string OutputPath() const;
    // The exit code of a save, with the message of a failure.
    int Saved(bool saved, const std::string& reason);

    const CRenderOptions& m_options;
    CTerminalRenderHost& m_host;
};
