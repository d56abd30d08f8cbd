#pragma once

#include <QString>
#include <cstdint>

#include "image/BitmapReadResult.h"

class CImageBuffer;

// Reads a picture file in any format the editor takes: bitmaps and PNG files
// through the core's readers, JPEG, TIFF and WebP through Qt's plug-ins,
// chosen by the file's content. Open and Paste File share it.
class CPictureFileReader {
public:
    // Reads path into image, alpha composited over background (a COLORREF).
    // A path that is not a regular file is refused before it is opened: a
    // FIFO would wait for a writer. On any outcome but kOk image is left as
    // it was. formatName, when given, gets the format as messages name it
    // ("bitmap or PNG", "JPEG", "TIFF", "WebP"); reason, when given, gets
    // what a decoder said about a file it refused, when it said anything.
    static BmpReadResult Read(const QString& path, std::uint32_t background, CImageBuffer& image,
                              QString* formatName = nullptr, QString* reason = nullptr);
};
