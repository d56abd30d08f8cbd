/*
 * Unpacks the hexadecimal rows into an indexed image on the first call and returns that same image
 * from then on.
 */
#include "res/PolarBitmap.h"

#include "res/PolarBitmapData.h"

const QImage& PolarBitmap()
{
    static const QImage picture = [] {
        QImage image(kPolarWidth, kPolarHeight, QImage::Format_Indexed8);
        QList<QRgb> colors;
        // The palette carries no alpha, so each entry is made opaque.
        for (std::uint32_t color : kPolarPalette)
            colors.append(0xFF000000u | color);
        image.setColorTable(colors);
        for (int y = 0; y < kPolarHeight; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < kPolarWidth; ++x) {
                const char c = kPolarRows[y][x];
                // '7' gives 7 and 'C' gives 12; letters must be upper case.
                row[x] = uchar(c <= '9' ? c - '0' : c - 'A' + 10);
            }
        }
        return image;
    }();
    return picture;
}
