#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs the autosave after a change, but not more often than once an
// interval while changes come fast: the first change after a quiet spell is
// saved as soon as the event loop is free again, later ones when the
// interval since the last save has passed, all of them in one save.
class CAutosaveTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 2000;

    CAutosaveTimer(std::function<void()> save, int intervalMs = kDefaultIntervalMs);

    // The picture or its history changed.
    void Changed();
    // Whether a change waits for its save.
    bool IsPending() const { return m_timer.isActive(); }
    // Saves a waiting change now (before the editor closes, say).
    void Flush();
    // Forgets a waiting change (it was saved otherwise).
    void Cancel() { m_timer.stop(); }
    // The save could not run now: it waits a whole interval again.
    void Postpone() { m_timer.start(m_nInterval); }

private:
    void Save();

    std::function<void()> m_save;
    int m_nInterval;
    QTimer m_timer;
    QElapsedTimer m_sinceSave;  // invalid until the first save
};
