#pragma once

#include <cstdint>
#include <QObject>
#include <QPointer>
#include <QProgressBar>

#include "host/RenderHost.h"

class CMainFrame;

// The editor's render host: a progress bar over the status bar's message
// pane, and the main window closed to input for the length of a render.
// Renders run on the user-interface thread and pump between units of work;
// while one runs, clicks, keys, menus, drops and closing the window are held
// back, except Escape, which sets g_bCancelRender wherever it is pressed.
// (Disabling the window outright would also take the keyboard from the view
// and with it the Escape key.)
class CStatusBarRenderHost : public QObject, public CRenderHost {
    Q_OBJECT
public:
    explicit CStatusBarRenderHost(CMainFrame& frame);
    ~CStatusBarRenderHost() override;

    bool ShowProgress() override;
    void SetProgress(int percent) override;
    void EndProgress(bool barShown) override;
    // Dispatches what is waiting, at most about every 10 ms: the renderers
    // pump after every star, and a full dispatch each time would cost more
    // than the star.
    void PumpWaitingMessages() override;
    void ShowMessage(const std::string& text) override;

    bool IsRendering() const { return m_bRendering; }
    QProgressBar* ProgressBar() const { return m_pBar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CMainFrame> m_pFrame;
    QPointer<QProgressBar> m_pBar;
    bool m_bRendering = false;
    std::int64_t m_nLastPumpMs = -1;  // -1: the next pump dispatches at once
};
