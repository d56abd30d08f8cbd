#pragma once

#include <QCursor>

// The cursor of a design tool, given by its command id: a cross-hair whose
// hot spot is the pixel under its centre, with the tool's small picture
// beside it, so that every tool looks different.
QCursor ToolCursor(int commandId);
