/*
 * Scales dialog units by the font's rounded average letter width and its height, rounding to the
 * nearest pixel.
 */
#include "dialogs/DialogUnits.h"

#include <QFontMetrics>

QSize DialogUnitsToPixels(const QFont& font, int x, int y)
{
    QFontMetrics metrics(font);
    const int average = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return QSize((x * average + 2) / 4, (y * metrics.height() + 4) / 8);
}
