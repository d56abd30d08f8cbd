#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "image/BitmapReadResult.h"

class CByteSink;
class CImageBuffer;

// PNG files for CImageBuffer. Reading takes every kind of PNG (1 to 16
// bits, grey, colour or palette, with or without alpha or a transparent
// colour, interlaced or not) through libpng, or a file written in stripes
// on all cores (see CPngStripeReader), and gives the 24-bit picture, alpha
// composited over a background colour; no gamma or colour profile is
// applied, so the stored values are the picture's. Writing gives an 8-bit
// RGB file, or an 8-bit RGBA one for a layer, at zlib's default level, its
// rows filtered and deflated on all cores (see CPngWriter).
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

    // Rows of a picture to write, counted from the top: three bytes a pixel
    // (blue, green, red when bgr, else red, green, blue), or four with
    // straight (not premultiplied) alpha last. row(y, scratch) gives row y,
    // either where it already is or put into scratch (a row's bytes, the
    // caller's); several threads ask at once, each with a scratch of its own.
    struct Rows {
        int width = 0;
        int height = 0;
        bool alpha = false;
        bool bgr = false;
        std::function<const std::uint8_t*(int y, std::uint8_t* scratch)> row;
    };
    // The rows of a 24-bit picture, which must outlive them.
    static Rows PictureRows(const CImageBuffer& image);
    // Encodes the picture into out as it goes, so no more than a few
    // stripes of rows are held; false with reason on failure (empty when out
    // failed: out says why).
    static bool Write(const Rows& picture, CByteSink& out, std::string& reason);
    // Writes the file at path as CAtomicFileWriter writes, the bytes streamed
    // into it; false with the reason in reason (when given).
    static bool Save(const Rows& picture, const std::string& path, std::string* reason);
};
