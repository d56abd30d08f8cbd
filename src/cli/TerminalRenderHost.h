#pragma once

#include <csignal>
#include <string>

#include "host/RenderHost.h"

// The headless renderer's render host: a progress bar on stderr when stderr
// is a terminal (and not quiet), messages on stderr, and Ctrl-C as the
// editor's Escape key.
class CTerminalRenderHost : public CRenderHost {
public:
    explicit CTerminalRenderHost(bool quiet);
    ~CTerminalRenderHost() override;

    // The label shown before the bar, such as the placement being rendered.
    void SetLabel(std::string label) { m_strLabel = std::move(label); }
    // True once Ctrl-C was pressed.
    static bool Interrupted();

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
    struct sigaction m_previous;
};
