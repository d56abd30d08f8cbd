#include "cli/TerminalRenderHost.h"

#include <cstdio>
#include <iterator>
#include <unistd.h>

#include "image/AtomicFileWriter.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_interruption = 0;

// Only sets flags: the render and the save look at them between units of
// work, and the save removes its own temporary file.
void OnInterrupt(int signal)
{
    if (g_interruption == 0)
        g_interruption = signal;
    g_bCancelRender.store(true);  // lock-free, so safe in a signal handler
    g_bStopSaving.store(true);
}

}  // namespace

CTerminalRenderHost::CTerminalRenderHost(bool quiet)
    : m_bDraw(!quiet && isatty(STDERR_FILENO)), m_bDrawn(false), m_previous()
{
    static_assert(std::atomic<bool>::is_always_lock_free);
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for a pipe's reader ends with EINTR, and the
    // save gives up. A signal the caller ignores (nohup) stays ignored.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], nullptr, &m_previous[i]);
        if (m_previous[i].sa_handler != SIG_IGN)
            sigaction(kSignals[i], &action, nullptr);
    }
}

CTerminalRenderHost::~CTerminalRenderHost()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
}

int CTerminalRenderHost::Interruption()
{
    return g_interruption;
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
    if (g_interruption)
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
