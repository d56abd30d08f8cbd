#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/BitmapReadResult.h"

class CImageBuffer;

// PNG files for CImageBuffer, through libpng. Reading takes every kind of
// PNG (1 to 16 bits, grey, colour or palette, with or without alpha or a
// transparent colour, interlaced or not) and gives the 24-bit picture, alpha
// composited over a background colour; no gamma or colour profile is
// applied, so the stored values are the picture's. Writing gives an 8-bit
// RGB file, or an 8-bit RGBA one for a layer, at libpng's default compression.
class CPngCodec {
public:
    // Whether the bytes begin with the 8-byte PNG signature.
    static bool HasSignature(std::span<const std::uint8_t> head);
    // Whether path names a regular file that begins with the signature; a
    // pipe, a device or a folder is never waited on and is not one.
    static bool IsPngFile(const std::string& path);
    // Whether the name ends in ".png", in any case.
    static bool HasPngExtension(const std::string& path);

    // Reads a PNG file or the bytes of one into image; background is a
    // COLORREF (0x00BBGGRR). Only a regular file is taken, and it is read no
    // further than its picture needs. On any outcome but kOk image is left
    // exactly as it was; kOutOfMemory for a picture over
    // CImageBuffer::kMaxPixels or one whose memory cannot be had.
    static BmpReadResult Read(const std::string& path, std::uint32_t background, CImageBuffer& image);
    static BmpReadResult Decode(std::span<const std::uint8_t> bytes, std::uint32_t background, CImageBuffer& image);

    // The whole file of the picture, in memory; false with reason on failure.
    static bool Encode(const CImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& reason);
    // The same for straight (not premultiplied) RGBA pixels, four bytes each,
    // rows from the top, no padding; rgba must hold width x height pixels.
    static bool EncodeRgba(int width, int height, std::span<const std::uint8_t> rgba,
                           std::vector<std::uint8_t>& bytes, std::string& reason);
};
