/*
 * Maps the numbers of the save types to file types and writes a picture as one of them. Numbers
 * from kSaveFormatFirstQt on follow the rows of kQtPictureFormats in order, and SaveTypes,
 * FormatOfName and QtFormat all count on that. Write asks QtFormat first and turns to the core's
 * writers when it gives null.
 */
#include "shell/PictureFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <iterator>

#include "image/ImageBuffer.h"
#include "shell/QtPictureFormat.h"
#include "shell/QtPictureWriter.h"
#include "shell/UserPrompts.h"

std::vector<CPictureFileWriter::CSaveType> CPictureFileWriter::SaveTypes()
{
    std::vector<CSaveType> types = {{kSaveFormat256Color, "256 Color Bitmap (*.bmp)", "bmp"},
                                    {kSaveFormat24Bit, "24-bit Bitmap (*.bmp)", "bmp"},
                                    {kSaveFormatAllFiles, "All Files (*)", "bmp"},
                                    {kSaveFormatPng, "PNG Image (*.png)", "png"}};
    int format = kSaveFormatFirstQt;
    for (const CQtPictureFormat& qt : kQtPictureFormats) {
        const QString patterns = qt.patterns;
        // For "*.jpg *.jpeg" the suffix is the first pattern, "*.jpg", less its first two
        // characters: "jpg".
        if (CQtPictureWriter::CanWrite(qt))
            types.push_back({format, QString("%1 Image (%2)").arg(qt.name, patterns),
                             patterns.section(' ', 0, 0).mid(2)});
        // Counts a format that was left out too, so that a missing plug-in does not shift the
        // numbers of those after it.
        ++format;
    }
    return types;
}

int CPictureFileWriter::FormatOfName(const QString& path, int current)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return 0;
    if (suffix == "bmp")
        return current == kSaveFormat256Color ? current : kSaveFormat24Bit;
    if (suffix == "png")
        return kSaveFormatPng;
    int format = kSaveFormatFirstQt;
    for (const CQtPictureFormat& qt : kQtPictureFormats) {
        // Whole patterns are compared, so "jpe" does not pass for "*.jpeg".
        if (QString(qt.patterns).split(' ').contains("*." + suffix))
            return format;
        ++format;
    }
    return 0;
}

const CQtPictureFormat* CPictureFileWriter::QtFormat(int format)
{
    const int at = format - kSaveFormatFirstQt;
    // The bitmap and PNG numbers fall outside the table and give null.
    return at >= 0 && at < int(std::size(kQtPictureFormats)) ? &kQtPictureFormats[at] : nullptr;
}

bool CPictureFileWriter::IsLossy(int format)
{
    const CQtPictureFormat* qt = QtFormat(format);
    return qt && qt->lossy;
}

bool CPictureFileWriter::Write(const CImageBuffer& image, const QString& path, int format, std::string* reason)
{
    if (const CQtPictureFormat* qt = QtFormat(format))
        return CQtPictureWriter::Write(image, path, *qt, reason);
    const std::string name = QFile::encodeName(path).toStdString();
    if (format == kSaveFormatPng)
        return image.SavePng(name, reason);
    // Any number not matched so far, All Files among them, is written as 24-bit.
    return format == kSaveFormat256Color ? image.SaveBmp8(name, reason) : image.SaveBmp24(name, reason);
}
