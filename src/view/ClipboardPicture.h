#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class QMimeData;

// The clipboard form of a picture. The editor's own copies travel as the
// packed 24-bit bitmap block (info header, rows bottom-up, four zero bytes)
// under a private type, so that a paste in the editor gets the bytes back
// exactly; the same picture goes along as a standard image for every other
// program. From other programs a PNG picture is read with the editor's own
// PNG reader, any other image Qt can decode is taken, and either is turned
// into a packed 24-bit block.
class CClipboardPicture {
public:
    static const QString kMimeType;
    static const QString kPngType;

    // Mime data holding the block under kMimeType and as an image; null for
    // a block the bitmap reader refuses. The caller owns the result.
    static QMimeData* MakeMimeData(const std::vector<std::uint8_t>& block);
    // True when data holds our block or a picture of another program.
    static bool Offers(const QMimeData* data);
    // Our block as it was put there, else another program's picture as a
    // packed 24-bit block, its transparent parts over background (COLORREF);
    // empty when data holds no picture or one that cannot be read.
    static std::vector<std::uint8_t> PackedBitmap(const QMimeData* data, std::uint32_t background);

    // A packed bitmap block as an image; a null image when it is refused.
    static QImage ToImage(const std::vector<std::uint8_t>& block);
    // The bytes of a PNG file as a packed 24-bit block; empty when the PNG
    // reader refuses them.
    static std::vector<std::uint8_t> FromPng(const QByteArray& bytes, std::uint32_t background);
    // An image as a packed 24-bit block; alpha is dropped. Empty for a null image.
    static std::vector<std::uint8_t> FromImage(const QImage& image);
};
