#pragma once

#include <QString>
#include <string>

struct CQtPictureFormat;
class CImageBuffer;

// Writes pictures in the formats of Qt's image plug-ins (JPEG, TIFF, WebP)
// as the core writes bitmaps: the file is encoded whole first and then goes
// through CAtomicFileWriter, so a failed or killed save never leaves part of
// a file in place of the old one, and a pipe gets the bytes as they are.
class CQtPictureWriter {
public:
    // Whether the plug-in that writes format is present.
    static bool CanWrite(const CQtPictureFormat& format);
    // Writes image as the whole file at path; false with the reason in
    // reason (when given), such as a missing plug-in or a full disk.
    static bool Write(const CImageBuffer& image, const QString& path, const CQtPictureFormat& format,
                      std::string* reason);
};
