#pragma once

#include <QImage>

// The picture of the lighting dialog's polar view: 82 x 67 pixels in 16
// colours, a planet seen from above its pole, on black.
const QImage& PolarBitmap();
