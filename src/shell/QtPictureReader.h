#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "image/BitmapReadResult.h"

class CImageBuffer;

// The picture formats that Qt's image plug-ins add to Open: JPEG, TIFF and
// WebP, each when its plug-in is present. Bitmaps and PNG files never come
// here; the core's own readers take them.
class CQtPictureReader {
public:
    // The name of the format the file's content is in ("JPEG", "TIFF",
    // "WebP"), or empty when it is none of them, its plug-in is missing or
    // path is not a regular file.
    static QString FormatOf(const QString& path);
    // The file name patterns of the formats present, for the Open filter,
    // such as "*.jpg *.jpeg *.tif *.tiff *.webp"; empty when none is.
    static QString OpenPatterns();
    // Reads the file into image as the 24-bit picture, alpha composited over
    // background (a COLORREF) as PNG files are. A picture over
    // CImageBuffer::kMaxPixels gives kOutOfMemory before it is decoded; one
    // the decoder cannot read or reports as damaged (data missing or
    // corrupt) is refused, with the decoder's words in reason when given.
    // On any outcome but kOk image is left exactly as it was.
    static BmpReadResult Read(const QString& path, std::uint32_t background, CImageBuffer& image,
                              QString* reason = nullptr);
};
