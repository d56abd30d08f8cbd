#pragma once

#include <atomic>
#include <string>

// What a long render needs from the program around it: a progress indicator,
// a way to keep the user interface alive between units of work, and a way to
// tell the user about a failure. The editor implements it with its status bar
// and message loop, the headless renderer with a terminal bar, the tests with
// a recorder. Every call comes from the thread that started the render.
class CRenderHost {
public:
    virtual ~CRenderHost() = default;

    // Shows a progress bar with the range 0 to 100 and disables the main
    // window. False when no bar can be shown; nothing else changes then.
    virtual bool ShowProgress() = 0;
    // Moves the bar to percent (0 to 100).
    virtual void SetProgress(int percent) = 0;
    // Removes the bar if one is shown and gives the main window back its
    // input and focus. Called after every render, and when an element that
    // owns a progress indicator goes away, shown bar or not.
    virtual void EndProgress(bool barShown) = 0;
    // Handles what is waiting (repaints, the Escape key) and returns.
    virtual void PumpWaitingMessages() = 0;
    // Tells the user about a failure, such as a render that found no memory.
    virtual void ShowMessage(const std::string& text) = 0;
};

// Installs the host; null removes it. The caller keeps ownership.
void SetRenderHost(CRenderHost* host);
CRenderHost* GetRenderHost();

// Set by the Escape key in the view, cleared by CRenderProgress::Begin and
// before the editor makes an opened project's steps again;
// every renderer tests it before each unit of work and each pixel. Atomic
// because rows may render on several threads.
extern std::atomic<bool> g_bCancelRender;

// Lets the host handle what is waiting; nothing without a host.
void PumpWaitingMessages();
// Shows text through the host; nothing without a host.
void ShowRenderMessage(const std::string& text);
