#include "cli/TerminalRenderHost.h"

#include <cstdio>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int)
{
    g_interrupted = 1;
    g_bCancelRender.store(true);  // lock-free, so safe in a signal handler
}

}  // namespace

CTerminalRenderHost::CTerminalRenderHost(bool quiet)
    : m_bDraw(!quiet && isatty(STDERR_FILENO)), m_bDrawn(false), m_previous()
{
    static_assert(std::atomic<bool>::is_always_lock_free);
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previous);
}

CTerminalRenderHost::~CTerminalRenderHost()
{
    sigaction(SIGINT, &m_previous, nullptr);
}

bool CTerminalRenderHost::Interrupted()
{
    return g_interrupted != 0;
}

bool CTerminalRenderHost::ShowProgress()
{
    Draw(0);
    return true;
}

void CTerminalRenderHost::SetProgress(int percent)
{
    Draw(percent);
}

void CTerminalRenderHost::EndProgress(bool barShown)
{
    if (barShown && m_bDrawn) {
        Draw(100);
        std::fputc('\n', stderr);
    }
    m_bDrawn = false;
}

void CTerminalRenderHost::PumpWaitingMessages()
{
    // Begin clears the cancel flag; an interrupt that came before it still counts.
    if (g_interrupted)
        g_bCancelRender = true;
}

void CTerminalRenderHost::ShowMessage(const std::string& text)
{
    if (m_bDrawn) {
        std::fputc('\n', stderr);
        m_bDrawn = false;
    }
    std::fprintf(stderr, "vastaria-render: %s\n", text.c_str());
}

void CTerminalRenderHost::Draw(int percent)
{
    if (!m_bDraw)
        return;
    constexpr int kWidth = 40;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i)
        bar[i] = i < percent * kWidth / 100 ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(stderr, "\r%-28.28s [%s] %3d%%", m_strLabel.c_str(), bar, percent);
    std::fflush(stderr);
    m_bDrawn = true;
}
