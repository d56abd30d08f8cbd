#include "app/QtPictureReader.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "image/AlphaComposite.h"
#include "image/ImageBuffer.h"

namespace {

struct CQtFormat {
    const char* qtName;  // as QImageReader names it
    const char* name;    // as messages name it
    const char* patterns;
};

constexpr CQtFormat kFormats[] = {
    {"jpeg", "JPEG", "*.jpg *.jpeg"},
    {"tiff", "TIFF", "*.tif *.tiff"},
    {"webp", "WebP", "*.webp"},
};

bool TooLarge(const QSize& size)
{
    return std::int64_t(size.width()) * size.height() > CImageBuffer::kMaxPixels;
}

}  // namespace

QString CQtPictureReader::FormatOf(const QString& path)
{
    // A pipe or a device is never read here: the core's readers refuse it.
    if (!QFileInfo(path).isFile())
        return QString();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    for (const CQtFormat& known : kFormats)
        if (format == known.qtName)
            return known.name;
    return QString();
}

QString CQtPictureReader::OpenPatterns()
{
    const QList<QByteArray> present = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const CQtFormat& known : kFormats)
        if (present.contains(known.qtName))
            patterns.append(known.patterns);
    return patterns.join(' ');
}

BmpReadResult CQtPictureReader::Read(const QString& path, std::uint32_t background, CImageBuffer& image)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);  // a photograph's orientation tag turns it upright
    if (!reader.canRead())
        return BmpReadResult::kRefused;
    if (TooLarge(reader.size()))
        return BmpReadResult::kOutOfMemory;
    // The header may not tell the size: the decoder itself then stops at
    // the largest picture the buffer takes, in 16-bit channels with alpha.
    reader.setAllocationLimit(int((CImageBuffer::kMaxPixels * 8) >> 20));
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return BmpReadResult::kRefused;
    if (TooLarge(decoded.size()))
        return BmpReadResult::kOutOfMemory;
    const QImage rgba = decoded.convertToFormat(QImage::Format_RGBA8888);
    CImageBuffer picture;
    if (rgba.isNull() || !picture.Create(rgba.width(), rgba.height()))
        return BmpReadResult::kOutOfMemory;
    for (int y = 0; y < rgba.height(); ++y)
        CAlphaComposite::Row(rgba.constScanLine(y), rgba.width(), background, picture.Row(rgba.height() - 1 - y));
    image.Swap(picture);
    return BmpReadResult::kOk;
}
