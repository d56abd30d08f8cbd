#pragma once

#include <cstdint>

// The progress indicator of one render, shown through the installed render
// host. Each design element owns one. A copy starts idle: a bar belongs to
// the render that showed it.
class CRenderProgress {
public:
    CRenderProgress() = default;
    CRenderProgress(const CRenderProgress&) {}
    CRenderProgress& operator=(const CRenderProgress&) { return *this; }
    ~CRenderProgress();

    // Counts are 64-bit: a rectangle's pixel count, or that times 100, can
    // exceed an int.
    // Starts a render of total units (0 or more): shows the bar and clears
    // g_bCancelRender. False, with nothing changed, when no bar can be shown.
    bool Begin(std::int64_t total);
    // Shows done * 100 / total percent, whole percent only.
    void Step(std::int64_t done);
    // Ends the render: the bar goes and the main window takes input again.
    void End();

    bool IsShowing() const { return m_bShowing; }

private:
    std::int64_t m_nTotal = 0;
    bool m_bShowing = false;
    int m_nPercent = -1;
};
