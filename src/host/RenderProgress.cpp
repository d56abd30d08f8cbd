#include "host/RenderProgress.h"

#include "host/RenderHost.h"

CRenderProgress::~CRenderProgress()
{
    End();
}

bool CRenderProgress::Begin(std::int64_t total)
{
    m_nTotal = total;
    CRenderHost* host = GetRenderHost();
    if (!host || !host->ShowProgress())
        return false;
    m_bShowing = true;
    m_nPercent = -1;
    g_bCancelRender = false;
    return true;
}

void CRenderProgress::Step(std::int64_t done)
{
    if (!m_bShowing || m_nTotal <= 0)
        return;
    // In 128 bits: a rotated element's scan box can count over 10^17 pixels.
    int percent = int(static_cast<__int128>(done) * 100 / m_nTotal);
    if (percent == m_nPercent)
        return;  // the bar shows whole percent; spare the host the same value
    m_nPercent = percent;
    if (CRenderHost* host = GetRenderHost())
        host->SetProgress(percent);
}

void CRenderProgress::End()
{
    bool shown = m_bShowing;
    m_bShowing = false;
    if (CRenderHost* host = GetRenderHost())
        host->EndProgress(shown);
}
