#pragma once

#include <csignal>
#include <string>

#include "host/RenderHost.h"

// The headless renderer's render host: a progress bar on stderr when stderr
// is a terminal (and not quiet), messages on stderr, and Ctrl-C, SIGTERM and
// SIGHUP as the editor's Escape key, which also stop a save in progress.
class CTerminalRenderHost : public CRenderHost {
public:
    explicit CTerminalRenderHost(bool quiet);
    ~CTerminalRenderHost() override;

    // The label shown before the bar, such as the placement being rendered.
    void SetLabel(std::string label) { m_strLabel = std::move(label); }
    // The first of SIGINT, SIGTERM and SIGHUP that arrived, or 0.
    static int Interruption();

    bool ShowProgress() override;
    void SetProgress(int percent) override;
    void EndProgress(bool barShown) override;
    void PumpWaitingMessages() override;
    void ShowMessage(const std::string& text) override;

private:
    void Draw(int percent);

    bool m_bDraw;
    bool m_bDrawn;
    std::string m_strLabel;
    struct sigaction m_previous[3];
};
