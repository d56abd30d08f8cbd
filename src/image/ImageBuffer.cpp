/*
 * Owns the pixel memory of a 24-bit picture and does the integer work on it: allocation, rectangle
 * conversion and clipping, fills, copies, blits and single pixels. Create and Free set the
 * pointer, sides, stride and header together, so an empty buffer has zero sides and no pixel
 * counts as inside it. Pixels are reached through Row, which checks no bounds, so coordinates have
 * to be clipped or tested beforehand. PNG reading and writing are handed to CPngCodec.
 */
#include "image/ImageBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/CheckedSize.h"
#include "image/GLContext.h"
#include "image/PngCodec.h"

CImageBuffer::CImageBuffer() : m_pPixels(nullptr), m_nWidth(0), m_nHeight(0), m_nStride(0), m_header() {}

CImageBuffer::~CImageBuffer()
{
    Free();
}

bool CImageBuffer::Create(int width, int height)
{
    // The old picture goes before the checks, so a refused size also leaves the buffer empty, and
    // two pictures never take memory at once.
    Free();
    // One side is widened before multiplying, since a product such as 65536 x 65536 does not fit
    // an int.
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > kMaxPixels)
        return false;
    std::uint32_t stride = 0;
    std::size_t bytes = 0;
    if (!RowStride(width, 24, stride) || !CheckedMul(stride, std::size_t(height), bytes))
        return false;
    // calloc hands out zeroed pages, so a new picture is black, padding included.
    m_pPixels = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (!m_pPixels)
        return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = stride;
    FillBitmapInfoHeader(m_header, width, height, 24, 0);
    // Set after the fill, which clears the field. Padding brings a row to at most 4 bytes per
    // pixel (width 1: 3 bytes become 4), so kMaxPixels bounds the total at 2^30 and the cast loses
    // nothing.
    m_header.imageSize = std::uint32_t(bytes);
    return true;
}

void CImageBuffer::Free()
{
    m_pGLContext.reset();
    std::free(m_pPixels);
    m_pPixels = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nStride = 0;
    m_header = BitmapInfoHeader();
}

// No pixels are copied: a pointer taken from Pixels() earlier stays valid but now belongs to the
// other buffer.
void CImageBuffer::Swap(CImageBuffer& other) noexcept
{
    std::swap(m_pPixels, other.m_pPixels);
    std::swap(m_nWidth, other.m_nWidth);
    std::swap(m_nHeight, other.m_nHeight);
    std::swap(m_nStride, other.m_nStride);
    std::swap(m_header, other.m_header);
    m_pGLContext.swap(other.m_pGLContext);  // a context belongs to the picture of its size
}

void CImageBuffer::FillBitmapInfoHeader(BitmapInfoHeader& header, int width, int height, int bitCount,
                                        int colorsUsed)
{
    header = BitmapInfoHeader();
    header.size = kBitmapInfoHeaderSize;
    header.width = width;
    header.height = height;
    header.planes = 1;
    header.bitCount = std::uint16_t(bitCount);
    header.colorsUsed = std::uint32_t(colorsUsed);
}

int CImageBuffer::GetColorCount(const BitmapInfoHeader& header)
{
    if (header.colorsUsed != 0)
        return int(std::min<std::uint32_t>(header.colorsUsed, INT32_MAX));
    if (header.bitCount <= 8)
        return 1 << header.bitCount;
    return 0;
}

// In a picture 100 rows high, image rows 90 to 120 become 10 and -20, and the clamp makes them 10
// and 0. The 20 rows lost here are what Blit later skips in its source.
void CImageBuffer::FlipRect(CPixelRect& rect) const
{
    int top = m_nHeight - rect.top;
    int bottom = m_nHeight - rect.bottom;
    rect.top = std::max(top, 0);
    rect.bottom = std::max(bottom, 0);
    rect.Normalize();
}

// Image rows 90 to 120 of a picture 100 rows high become -20 to 10, so the height of 30 survives.
void CImageBuffer::ToBufferRows(CPixelRect& rect) const
{
    rect = CPixelRect(rect.left, m_nHeight - rect.bottom, rect.right, m_nHeight - rect.top);
    rect.Normalize();
}

int CImageBuffer::ClipRect(CPixelRect& rect) const
{
    int cut = 0;
    if (rect.left < 0) {
        rect.left = 0;
        cut |= kClipLeft;
    }
    if (rect.top < 0) {
        rect.top = 0;
        cut |= kClipTop;
    }
    if (rect.right > m_nWidth) {
        rect.right = m_nWidth;
        cut |= kClipRight;
    }
    if (rect.bottom > m_nHeight) {
        rect.bottom = m_nHeight;
        cut |= kClipBottom;
    }
    return cut;
}

// Blue is the low byte and is stored first: 0x00112233 becomes the bytes 33, 22, 11.
static void StorePacked(std::uint8_t* pixel, std::uint32_t packed)
{
    pixel[0] = std::uint8_t(packed);
    pixel[1] = std::uint8_t(packed >> 8);
    pixel[2] = std::uint8_t(packed >> 16);
}

void CImageBuffer::FillRect(std::uint32_t packed, const CPixelRect& rect)
{
    CPixelRect r;
    if (!r.Intersect(rect, CPixelRect(0, 0, m_nWidth, m_nHeight)))
        return;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* pixel = Row(y) + 3 * r.left;
        for (int x = r.left; x < r.right; ++x, pixel += 3)
            StorePacked(pixel, packed);
    }
}

void CImageBuffer::Fill(std::uint32_t packed)
{
    FillRect(packed, CPixelRect(0, 0, m_nWidth, m_nHeight));
}

std::unique_ptr<CImageBuffer> CImageBuffer::CopyRect(CPixelRect& rect) const
{
    ClipRect(rect);
    auto copy = std::make_unique<CImageBuffer>();
    // A rectangle wholly outside has a side of zero or less after clipping, which Create refuses.
    if (!copy->Create(rect.Width(), rect.Height()))
        return nullptr;
    // Only pixel bytes are copied; the padding of the new rows stays zero from Create.
    std::size_t bytes = 3 * std::size_t(rect.Width());
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(copy->Row(y - rect.top), Row(y) + 3 * rect.left, bytes);
    return copy;
}

void CImageBuffer::Blit(const CImageBuffer& source, const CPixelRect& rect, bool transparent,
                        std::uint32_t transparentColor, std::uint32_t tolerance)
{
    // Both values carry red in the low byte, the reverse of the packed colours FillRect takes.
    const int tRed = transparentColor & 0xFF, tGreen = (transparentColor >> 8) & 0xFF,
              tBlue = (transparentColor >> 16) & 0xFF;
    const int dRed = tolerance & 0xFF, dGreen = (tolerance >> 8) & 0xFF, dBlue = (tolerance >> 16) & 0xFF;

    // A rectangle cut at the picture's bottom by FlipRect starts with the
    // source rows that still lie on the picture.
    int sourceRow = 0;
    // With a source 50 rows high and a rectangle of rows 0 to 30, copying starts at source row 20.
    // Any shorter rectangle starting at row 0 is treated as cut this way.
    if (rect.top == 0 && rect.Height() < source.Height())
        sourceRow = source.Height() - rect.bottom;

    // Pixels left of the picture do not advance the source column, so every
    // inside pixel reads source column x - rect.left.
    const int x0 = std::max(rect.left, 0), x1 = std::min(rect.right, m_nWidth);
    // The source row advances on skipped rows too, which keeps the rows inside the picture aligned
    // with the source.
    for (int y = rect.top; y < rect.bottom; ++y, ++sourceRow) {
        if (y < 0 || y >= m_nHeight)
            continue;
        std::uint8_t* out = Row(y);
        for (int x = x0; x < x1; ++x) {
            int sx = x - rect.left;
            std::uint8_t b = 0, g = 0, r = 0;
            // Where the rectangle reaches beyond the source, the pixel counts as black and is
            // still written, unless black matches the transparent colour.
            if (source.IsInside(sx, sourceRow)) {
                const std::uint8_t* in = source.Row(sourceRow) + 3 * sx;
                b = in[0];
                g = in[1];
                r = in[2];
            }
            // All three channels must lie within their tolerance, limits included: red 250 with
            // tolerance 10 matches 240 to 255, and tolerance 0 needs equality.
            if (transparent && std::abs(r - tRed) <= dRed && std::abs(g - tGreen) <= dGreen &&
                std::abs(b - tBlue) <= dBlue)
                continue;
            out[3 * x] = b;
            out[3 * x + 1] = g;
            out[3 * x + 2] = r;
        }
    }
}

void CImageBuffer::AddPixel(int x, int y, std::uint32_t packed)
{
    if (!IsInside(x, y))
        return;
    std::uint8_t* pixel = Row(y) + 3 * x;
    // The sum is formed as an int and capped per channel, so 200 + 100 gives 255 and nothing
    // carries into the next colour.
    for (int i = 0; i < 3; ++i)
        pixel[i] = std::uint8_t(std::min(pixel[i] + int((packed >> (8 * i)) & 0xFF), 255));
}

// Reads without a bounds check, so the caller must make sure that x and y are inside.
std::uint32_t CImageBuffer::GetPixel(int x, int y) const
{
    const std::uint8_t* pixel = Row(y) + 3 * x;
    return pixel[0] | (pixel[1] << 8) | (std::uint32_t(pixel[2]) << 16);
}

bool CImageBuffer::LoadPng(const std::string& path, std::uint32_t background, BmpReadResult* outcome)
{
    // The decoder is given this buffer itself, so keeping the old picture on a failure rests with
    // it.
    const BmpReadResult result = CPngCodec::Read(path, background, *this);
    if (outcome)
        *outcome = result;
    return result == BmpReadResult::kOk;
}

// The background plays no part when the file goes to LoadBmp.
bool CImageBuffer::LoadPicture(const std::string& path, std::uint32_t background, BmpReadResult* outcome)
{
    return CPngCodec::IsPngFile(path) ? LoadPng(path, background, outcome) : LoadBmp(path, outcome);
}

bool CImageBuffer::SavePng(const std::string& path, std::string* reason) const
{
    return CPngCodec::Save(CPngCodec::PictureRows(*this), path, reason);
}
