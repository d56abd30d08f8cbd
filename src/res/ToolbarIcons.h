#pragma once

#include <QIcon>
#include <QPixmap>

// The toolbar's pictures, drawn in code so that they stay sharp at any
// scale and read on light and dark palettes alike: one for each of the
// nineteen buttons, keyed by command id, drawn for the application palette
// whenever it is shown. A command without a picture gets a null icon.
QIcon CommandIcon(int commandId);
// The 48 x 48 picture of the "Set Image Size" dialog.
QPixmap ImageSizePicture();

class QPainter;
class QColor;
// Draws the command's picture into the 16 x 16 square at the painter's
// origin, its outlines made to read on window, the colour behind it; false
// when the command has none. The cursors reuse it.
bool DrawCommandPicture(QPainter& painter, int commandId, const QColor& window);
