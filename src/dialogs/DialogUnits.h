#pragma once

#include <QSize>

class QFont;

// A size in dialog units of font, as pixels: the platform's dialog base
// units are the average width of the letters and the height of the font, a
// quarter and an eighth of which make a unit.
QSize DialogUnitsToPixels(const QFont& font, int x, int y);
