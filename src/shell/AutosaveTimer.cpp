/*
 * Spaces out saves with one single-shot timer, whose running state also marks that a change is
 * waiting.
 */
#include "shell/AutosaveTimer.h"

#include <algorithm>

CAutosaveTimer::CAutosaveTimer(std::function<void()> save, int intervalMs)
    : m_save(std::move(save)), m_nInterval(intervalMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CAutosaveTimer::Save);
}

void CAutosaveTimer::Changed()
{
    if (m_timer.isActive())
        return;  // the waiting save takes this change too
    // With an interval of 2000 ms, a change 500 ms after the last save waits 1500 ms; before the
    // first save it waits 0.
    const qint64 since = m_sinceSave.isValid() ? m_sinceSave.elapsed() : m_nInterval;
    m_timer.start(int(std::max<qint64>(0, m_nInterval - since)));
}

void CAutosaveTimer::Flush()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        Save();
    }
}

void CAutosaveTimer::Save()
{
    m_sinceSave.start();
    m_save();
}
