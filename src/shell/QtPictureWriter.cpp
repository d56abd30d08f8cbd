/*
 * Encodes a picture in memory with QImageWriter and hands the finished bytes on to be saved. Write
 * first makes sure that the plug-in and a picture are there, then converts the pixels with
 * ToQImage and encodes them; a failure in any of these steps leaves through Refuse, before the
 * target path is touched.
 */
#include "shell/QtPictureWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <span>

#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"
#include "shell/QtPictureFormat.h"

namespace {

// Gives back false so that a caller can set the reason and fail in one statement.
bool Refuse(std::string* reason, const QString& why)
{
    if (reason)
        *reason = why.toLocal8Bit().toStdString();
    return false;
}

// The picture top-down in red, green, blue; null when memory is short.
QImage ToQImage(const CImageBuffer& image)
{
    QImage out(image.Width(), image.Height(), QImage::Format_RGB888);
    for (int y = 0; !out.isNull() && y < image.Height(); ++y) {
        // The buffer keeps its bottom row first: at a height of 100, output row 0 comes from row
        // 99.
        const std::uint8_t* in = image.Row(image.Height() - 1 - y);
        std::uint8_t* row = out.scanLine(y);
        for (int x = 0; x < image.Width(); ++x, in += 3, row += 3) {
            // The buffer's pixels are blue, green, red, so the outer two bytes change places.
            row[0] = in[2];
            row[1] = in[1];
            row[2] = in[0];
        }
    }
    return out;
}

}  // namespace

bool CQtPictureWriter::CanWrite(const CQtPictureFormat& format)
{
    return QImageWriter::supportedImageFormats().contains(format.qtName);
}

bool CQtPictureWriter::Write(const CImageBuffer& image, const QString& path, const CQtPictureFormat& format,
                             std::string* reason)
{
    if (!CanWrite(format))
        return Refuse(reason, QString("Qt's %1 image plug-in is not installed (the Debian package "
                                      "qt6-image-formats-plugins has it).")
                                  .arg(format.name));
    if (image.IsEmpty())
        return Refuse(reason, "the picture is empty");
    const QImage picture = ToQImage(image);
    if (picture.isNull())
        return Refuse(reason, "Out of memory.");
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format.qtName);
    writer.setQuality(format.quality);
    writer.setCompression(1);  // TIFF: LZW, which loses nothing; the others take no such option
    if (!writer.write(picture))
        return Refuse(reason, writer.errorString());
    const QByteArray& bytes = encoded.data();
    // The span only points into encoded's bytes, so encoded must stay alive and unchanged until
    // SaveFile returns.
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             std::size_t(bytes.size()));
    return CAtomicFileWriter::SaveFile(QFile::encodeName(path).toStdString(), file, reason);
}
