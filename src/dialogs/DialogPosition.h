#pragma once

class QWidget;

// The position a dialog remembers under the settings section named by its
// caption, values "x" and "y" (its frame's left and top). Restoring moves it
// there (default: where it stands), brought back onto a screen when no
// screen would show its caption, without changing its size.
void RestoreDialogPosition(QWidget& dialog);
void SaveDialogPosition(const QWidget& dialog);
