#pragma once

#include <cstdint>

// The 40-byte bitmap info header, field for field as it is laid out in bitmap
// files and packed bitmap blocks (little-endian on disk).
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows stored bottom-up
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "the info header must match the file layout");

constexpr std::uint32_t kBitmapFileHeaderSize = 14;
constexpr std::uint32_t kBitmapInfoHeaderSize = 40;

// Serialises the header little-endian into 40 bytes.
void StoreBitmapInfoHeader(const BitmapInfoHeader& header, std::uint8_t* out);
