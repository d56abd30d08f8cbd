#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "image/BitmapInfoHeader.h"
#include "image/BitmapReadResult.h"
#include "image/PixelRect.h"

class CGLContext;

// The one in-memory picture: always 24-bit, three bytes per pixel in the order
// blue, green, red, rows stored bottom-up (buffer row 0 is the bottom of the
// picture), each row padded with zeros to a multiple of four bytes. Renderers
// address the pixels through Pixels(), Stride(), Width() and Height()
// directly; this layout is part of the interface.
//
// Rectangle arguments are in buffer rows (y from the bottom) unless a function
// says otherwise; FlipRect converts image coordinates (y from the top).
class CImageBuffer {
public:
    // Largest picture Create accepts: 2^28 pixels (16384 x 16384), about 768 MiB.
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

    // Sides of the rectangle that ClipRect cut.
    enum ClipSide { kClipLeft = 1, kClipTop = 2, kClipRight = 4, kClipBottom = 8 };

    CImageBuffer();
    ~CImageBuffer();
    CImageBuffer(const CImageBuffer&) = delete;
    CImageBuffer& operator=(const CImageBuffer&) = delete;

    // Replaces any previous content by a black picture. False, with the buffer
    // left empty, for a side of zero or less, a picture over kMaxPixels, or
    // when the memory cannot be had.
    bool Create(int width, int height);
    // Releases everything, the OpenGL context included; safe to call any
    // number of times.
    void Free();
    // Exchanges the pictures of two buffers.
    void Swap(CImageBuffer& other) noexcept;
    // Adds an offscreen OpenGL context of the picture's size (replacing any
    // earlier one); false, with no context, when the picture is empty or no
    // context can be had (CGLContext::LastError says why).
    bool CreateGLContext();
    // The context made by CreateGLContext, or null.
    CGLContext* GLContext() const { return m_pGLContext.get(); }

    static void FillBitmapInfoHeader(BitmapInfoHeader& header, int width, int height, int bitCount,
                                     int colorsUsed);
    // colorsUsed when set, else 2^bitCount for 8 bits or fewer, else 0.
    static int GetColorCount(const BitmapInfoHeader& header);

    // Image coordinates (y from the top) to buffer rows, in place. Rows below
    // the picture are clamped to row 0, as the rectangle operations (undo
    // copy, blits) want them.
    void FlipRect(CPixelRect& rect) const;
    // The same conversion without the clamp: rows below the picture become
    // negative, so a renderer sees the whole rectangle at every edge.
    void ToBufferRows(CPixelRect& rect) const;
    // Clips to the picture in place; returns the ClipSide flags of the cut sides.
    int ClipRect(CPixelRect& rect) const;
    // packed is 0x00RRGGBB.
    void FillRect(std::uint32_t packed, const CPixelRect& rect);
    void Fill(std::uint32_t packed);
    // A new buffer holding the rectangle after clipping it in place; null when
    // nothing of it lies inside or the memory cannot be had.
    std::unique_ptr<CImageBuffer> CopyRect(CPixelRect& rect) const;
    // Copies source into rect. transparentColor is a COLORREF (0x00BBGGRR) and
    // tolerance holds the red tolerance in its low byte, then green, then blue.
    void Blit(const CImageBuffer& source, const CPixelRect& rect, bool transparent,
              std::uint32_t transparentColor, std::uint32_t tolerance);
    bool IsInside(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }
    // Adds the packed value to the pixel with saturation; nothing when outside.
    void AddPixel(int x, int y, std::uint32_t packed);

    // Reads a bitmap file of any depth and header the reader takes; a pipe,
    // a device or a folder is refused at once as a file that cannot be
    // opened, and no more of a file is read than its picture can use. On any
    // outcome but kOk the buffer is left exactly as it was; outcome (when
    // given) tells a refusal from a picture too large to hold, for which the
    // caller reports "Out of memory.".
    bool LoadBmp(const std::string& path, BmpReadResult* outcome = nullptr);
    // Reads a packed bitmap block (info header, masks, colour table, pixel
    // rows), as the clipboard holds one; same outcomes as LoadBmp.
    bool SetFromDIB(std::span<const std::uint8_t> packedDib, BmpReadResult* outcome = nullptr);
    // Reads a PNG file of any kind, alpha composited over background (a
    // COLORREF, 0x00BBGGRR); the same refusals and outcomes as LoadBmp.
    bool LoadPng(const std::string& path, std::uint32_t background, BmpReadResult* outcome = nullptr);
    // LoadPng for a file that begins with the PNG signature, else LoadBmp.
    bool LoadPicture(const std::string& path, std::uint32_t background, BmpReadResult* outcome = nullptr);

    // Write a 24-bit, or a 256-colour bitmap file with a palette quantised from
    // the picture, as CAtomicFileWriter writes files: an existing file at path
    // is replaced only after the whole file has been written. On failure
    // reason (when given) says why, such as "No space left on device".
    bool SaveBmp24(const std::string& path, std::string* reason = nullptr) const;
    bool SaveBmp8(const std::string& path, std::string* reason = nullptr) const;
    // Writes an 8-bit RGB PNG file as SaveBmp24 writes, encoded row by row
    // into the file as it goes.
    bool SavePng(const std::string& path, std::string* reason = nullptr) const;

    // The packed 24-bit block of the rectangle (in buffer rows, clipped in
    // place): a 40-byte info header, the rows bottom row first, four zero
    // bytes. Empty when nothing of the rectangle lies inside or the memory
    // cannot be had.
    std::vector<std::uint8_t> CopyToGlobalDIB(CPixelRect& rect) const;

    bool IsEmpty() const { return m_pPixels == nullptr; }
    std::uint8_t* Pixels() { return m_pPixels; }
    const std::uint8_t* Pixels() const { return m_pPixels; }
    std::uint8_t* Row(int y) { return m_pPixels + std::size_t(y) * m_nStride; }
    const std::uint8_t* Row(int y) const { return m_pPixels + std::size_t(y) * m_nStride; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    unsigned Stride() const { return m_nStride; }
    std::size_t ByteCount() const { return std::size_t(m_nStride) * std::size_t(m_nHeight); }
    const BitmapInfoHeader& Header() const { return m_header; }
    // The packed value 0x00RRGGBB of an inside pixel.
    std::uint32_t GetPixel(int x, int y) const;

private:
    std::uint8_t* m_pPixels;
    int m_nWidth;
    int m_nHeight;
    unsigned m_nStride;
    BitmapInfoHeader m_header;
    std::unique_ptr<CGLContext> m_pGLContext;
};
