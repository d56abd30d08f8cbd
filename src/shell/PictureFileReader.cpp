/*
 * Sends a picture file to Qt's decoders or to the core's readers and gives the caller one kind of
 * result from both.
 */
#include "shell/PictureFileReader.h"

#include <QFile>
#include <QFileInfo>

#include "image/ImageBuffer.h"
#include "shell/QtPictureReader.h"

BmpReadResult CPictureFileReader::Read(const QString& path, std::uint32_t background, CImageBuffer& image,
                                       QString* formatName, QString* reason)
{
    const QString qtFormat = CQtPictureReader::FormatOf(path);
    if (formatName)
        *formatName = qtFormat.isEmpty() ? QString("bitmap or PNG") : qtFormat;
    // An empty qtFormat can also mean that path is no regular file, so this test has to stand
    // before LoadPicture.
    if (!QFileInfo(path).isFile())
        return BmpReadResult::kRefused;
    if (!qtFormat.isEmpty())
        return CQtPictureReader::Read(path, background, image, reason);
    BmpReadResult outcome = BmpReadResult::kRefused;
    image.LoadPicture(QFile::encodeName(path).toStdString(), background, &outcome);
    return outcome;
}
