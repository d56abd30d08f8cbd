// Bitmap input of CImageBuffer: files and packed blocks share one decoder, and
// a picture reaches the buffer only once it has been decoded in full.
#include "image/BitmapDecoder.h"
#include "image/BitmapFile.h"
#include "image/ImageBuffer.h"

namespace {

BmpReadResult Decode(const CBitmapFormat& format, CImageBuffer& image)
{
    CImageBuffer decoded;
    const BmpReadResult result = CBitmapDecoder(format).Decode(decoded);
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
    BmpReadResult result = file.Read(path, format);
    if (result == BmpReadResult::kOk)
        result = Decode(format, *this);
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
