/*
 * Converts pictures between the packed bitmap block and what the clipboard carries. Copying goes
 * through MakeMimeData, which offers the block itself and an image made from it; pasting goes
 * through PackedBitmap, which tries the block first, then PNG, then whatever image Qt holds. Block
 * rows run bottom-up and image rows top-down, so ToImage and FromImage both flip them.
 */
#include "view/ClipboardPicture.h"

#include <QMimeData>

#include "image/BitmapInfoHeader.h"
#include "image/ImageBuffer.h"
#include "image/PixelRect.h"
#include "image/PngCodec.h"

const QString CClipboardPicture::kMimeType = QStringLiteral("application/x-vastaria-dib");
const QString CClipboardPicture::kPngType = QStringLiteral("image/png");

QMimeData* CClipboardPicture::MakeMimeData(const std::vector<std::uint8_t>& block)
{
    QImage image = ToImage(block);
    if (image.isNull())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(kMimeType, QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    data->setImageData(image);
    return data;
}

bool CClipboardPicture::Offers(const QMimeData* data)
{
    return data && (data->hasFormat(kMimeType) || data->hasFormat(kPngType) || data->hasImage());
}

std::vector<std::uint8_t> CClipboardPicture::PackedBitmap(const QMimeData* data, std::uint32_t background)
{
    if (!data)
        return {};
    if (data->hasFormat(kMimeType)) {
        // Returned byte for byte, without decoding; background plays no part here.
        QByteArray bytes = data->data(kMimeType);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    // Asking for the image would have Qt decode these same bytes, without
    // the limits of the editor's own reader.
    if (data->hasFormat(kPngType))
        return FromPng(data->data(kPngType), background);
    if (data->hasImage())
        return FromImage(qvariant_cast<QImage>(data->imageData()));
    return {};
}

QImage CClipboardPicture::ToImage(const std::vector<std::uint8_t>& block)
{
    CImageBuffer picture;
    if (!picture.SetFromDIB(block))
        return QImage();
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < picture.Height(); ++y) {
        // Row 0 of the buffer is the bottom one, so it goes to the last scan line.
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(picture.Height() - 1 - y));
        for (int x = 0; x < picture.Width(); ++x)
            out[x] = 0xFF000000u | picture.GetPixel(x, y);
    }
    return image;
}

std::vector<std::uint8_t> CClipboardPicture::FromPng(const QByteArray& bytes, std::uint32_t background)
{
    CImageBuffer picture;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (CPngCodec::Decode(std::span(data, std::size_t(bytes.size())), background, picture) != BmpReadResult::kOk)
        return {};
    CPixelRect whole(0, 0, picture.Width(), picture.Height());
    return picture.CopyToGlobalDIB(whole);
}

std::vector<std::uint8_t> CClipboardPicture::FromImage(const QImage& image)
{
    // This gives three bytes a pixel, with alpha gone and no palette to look up. A null image
    // stays null through the conversion and is caught below.
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull() || std::int64_t(rgb.width()) * rgb.height() > CImageBuffer::kMaxPixels)
        return {};
    const int w = rgb.width(), h = rgb.height();
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (120 + 31) / 32 * 4
    // gives 16.
    const std::size_t stride = (std::size_t(w) * 24 + 31) / 32 * 4;
    // Zero filling covers the row padding and the four bytes at the end, which the loop below does
    // not write.
    std::vector<std::uint8_t> block(kBitmapInfoHeaderSize + stride * std::size_t(h) + 4, 0);
    BitmapInfoHeader header;
    CImageBuffer::FillBitmapInfoHeader(header, w, h, 24, 0);
    StoreBitmapInfoHeader(header, block.data());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = rgb.constScanLine(h - 1 - y);
        std::uint8_t* out = block.data() + kBitmapInfoHeaderSize + stride * std::size_t(y);
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            // RGB888 holds red first, the block blue first.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return block;
}
