// Bitmap input of CImageBuffer: files and packed blocks share one decoder, and
// a picture reaches the buffer only once it has been decoded in full.
#include "image/BitmapDecoder.h"
#include "image/BitmapFile.h"
#include "image/ByteWindow.h"
#include "image/ImageBuffer.h"
#include "image/RleDecoder.h"

namespace {

// Pixel rows of a file are read in bands of about this many bytes, so that a
// large picture needs no second copy of itself in memory while it is read.
constexpr std::size_t kBandBytes = std::size_t(4) << 20;
// Run-length data is read through a buffer of this many bytes as it is
// decoded, for the same reason.
constexpr std::size_t kStreamBytes = std::size_t(1) << 20;

BmpReadResult Decode(const CBitmapFormat& format, CImageBuffer& image)
{
    CImageBuffer decoded;
    const BmpReadResult result = CBitmapDecoder(format).Decode(decoded);
    if (result == BmpReadResult::kOk)
        image.Swap(decoded);
    return result;
}

BmpReadResult DecodeInBands(CBitmapFile& file, const CBitmapFormat& format, CImageBuffer& image)
{
    CImageBuffer decoded;
    if (!decoded.Create(format.Width(), format.Height()))
        return BmpReadResult::kOutOfMemory;
    const CBitmapDecoder decoder(format);
    const BmpReadResult result = file.ReadRowBands(
        format, kBandBytes,
        [&](int firstRow, std::span<const std::uint8_t> rows) { decoder.DecodeBand(decoded, firstRow, rows); });
    if (result == BmpReadResult::kOk)
        image.Swap(decoded);
    return result;
}

BmpReadResult DecodeStream(CBitmapFile& file, const CBitmapFormat& format, CImageBuffer& image)
{
    CImageBuffer decoded;
    if (!decoded.Create(format.Width(), format.Height()))
        return BmpReadResult::kOutOfMemory;
    const BmpReadResult result = file.ReadStream(
        format, kStreamBytes, [&](CByteWindow& stream) { CRleDecoder(format, decoded, stream).Decode(); });
    if (result == BmpReadResult::kOk)
        image.Swap(decoded);
    return result;
}

bool Report(BmpReadResult result, BmpReadResult* outcome)
{
    if (outcome)
        *outcome = result;
    return result == BmpReadResult::kOk;
}

}  // namespace

bool CImageBuffer::LoadBmp(const std::string& path, BmpReadResult* outcome)
{
    CBitmapFile file;
    CBitmapFormat format;
    BmpReadResult result = file.ReadHeaders(path, format);
    if (result == BmpReadResult::kOk)
        result = file.CheckData(format);  // before the picture is made
    if (result == BmpReadResult::kOk)
        result = CBitmapDecoder::IsRowCoded(format) ? DecodeInBands(file, format, *this)
                                                    : DecodeStream(file, format, *this);
    return Report(result, outcome);
}

bool CImageBuffer::SetFromDIB(std::span<const std::uint8_t> packedDib, BmpReadResult* outcome)
{
    CBitmapFormat format;
    BmpReadResult result = CBitmapFormat::Parse(packedDib, format);
    if (result == BmpReadResult::kOk)
        result = Decode(format, *this);
    return Report(result, outcome);
}
