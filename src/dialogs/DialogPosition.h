#pragma once

#include <QList>
#include <QRect>

class QWidget;

// The position a dialog remembers under the settings section named by its
// caption, values "x" and "y" (its frame's left and top, in the logical
// coordinates that Qt gives at any scale factor). Restoring moves it there
// (default: where it stands), pulled onto the nearest screen's free area
// when part of it would lie off every screen, without changing its size.
void RestoreDialogPosition(QWidget& dialog);
void SaveDialogPosition(const QWidget& dialog);
// The same pull for a dialog where it stands, once its size is final.
void KeepOnScreens(QWidget& dialog);

// rect (a frame) moved onto the screen of screens (free areas) that shows
// most of it, or else the nearest, when part of it lies off every screen;
// unmoved otherwise. A frame larger than that screen keeps its top left on it.
QPoint PullOntoScreens(const QRect& rect, const QList<QRect>& screens);
// A window's frame, screen coordinates.
QRect FrameOf(const QWidget& window);
// The free area of the screen that shows most of the widget's frame.
QRect ScreenAreaOf(const QWidget& widget);
// Where rect goes to keep clear of other (frames on a screen whose free area
// is screen): unmoved when they do not overlap; else a gap beside other, on
// the side nearest to rect among those where it fits on the screen, or on
// the side with the most room, kept on the screen, when it fits on none.
QPoint PlaceClearOf(const QRect& rect, const QRect& other, const QRect& screen);
