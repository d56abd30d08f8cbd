#pragma once

class QWidget;

// Whether the user has asked a window to close (also when the close is then
// cancelled). The main window marks itself; the windows that go away during
// its shut-down ask the window they were given, whatever its class.
void MarkWindowClosing(QWidget& window, bool closing);
// False for a null window and for one never marked.
bool IsWindowClosing(const QWidget* window);
