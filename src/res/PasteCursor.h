#pragma once

#include <QCursor>

// The cursor shown while a pasted picture follows the mouse: a small framed
// picture with a cross at its centre, the hot spot, where the outline's
// centre lies.
QCursor PasteCursor();
