/*
 * Holds the one installed host in a plain pointer it does not own, and defines the cancel flag
 * that render threads share.
 */
#include "host/RenderHost.h"

std::atomic<bool> g_bCancelRender{false};

namespace {
CRenderHost* g_pRenderHost = nullptr;
}

void SetRenderHost(CRenderHost* host)
{
    g_pRenderHost = host;
}

CRenderHost* GetRenderHost()
{
    return g_pRenderHost;
}

void PumpWaitingMessages()
{
    if (g_pRenderHost)
        g_pRenderHost->PumpWaitingMessages();
}

void ShowRenderMessage(const std::string& text)
{
    if (g_pRenderHost)
        g_pRenderHost->ShowMessage(text);
}
