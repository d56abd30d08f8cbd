#pragma once

#include "cli/RenderOptions.h"

class CTerminalRenderHost;

// Carries out one command line: makes or reads the picture, applies the
// placements as the editor's view would, and writes the result. The
// installed settings store supplies the element parameters.
class CRenderJob {
public:
    enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2, kInterrupted = 130 };

    CRenderJob(const CRenderOptions& options, CTerminalRenderHost& host) : m_options(options), m_host(host) {}
    int Run();

private:
    const CRenderOptions& m_options;
    CTerminalRenderHost& m_host;
};
