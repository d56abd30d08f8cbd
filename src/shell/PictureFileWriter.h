#pragma once

#include <QString>
#include <string>
#include <vector>

struct CQtPictureFormat;
class CImageBuffer;

// The file types Save writes and the Save As entries that choose them, each
// named by its entry's index, kSaveFormat256Color and on (UserPrompts.h).
class CPictureFileWriter {
public:
    struct CSaveType {
        int format;     // the entry's index
        QString filter; // such as "JPEG Image (*.jpg *.jpeg)"
        QString suffix; // what a name without one gets, such as "jpg"
    };

    // The Save As entries in order, leaving out those whose writer is missing.
    static std::vector<CSaveType> SaveTypes();
    // The type the name's extension says (case aside): a .bmp name is 256
    // colours when current is, else 24-bit. 0 when the
    // name has no extension or one of no type that is written.
    static int FormatOfName(const QString& path, int current);
    // The Qt plug-in format of the type, or null for bitmaps and PNG.
    static const CQtPictureFormat* QtFormat(int format);
    // Whether the type keeps less detail than the picture has.
    static bool IsLossy(int format);
    // Writes image as a file of the type at path; false with the reason in
    // reason (when given).
    static bool Write(const CImageBuffer& image, const QString& path, int format, std::string* reason);
};
