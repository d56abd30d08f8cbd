#pragma once

#include <cstddef>
#include <cstdint>

// Size arithmetic that reports overflow instead of wrapping. Every size that
// comes from outside (a file header, a user's entry) goes through these before
// anything is allocated.

inline bool CheckedMul(std::size_t a, std::size_t b, std::size_t& result)
{
    return !__builtin_mul_overflow(a, b, &result);
}

inline bool CheckedAdd(std::size_t a, std::size_t b, std::size_t& result)
{
    return !__builtin_add_overflow(a, b, &result);
}

// Bytes per row of a bitmap with the given width and bits per pixel, padded to
// four bytes: ((width * bits + 31) / 32) * 4. False for a negative width or
// when the row would not fit in 32 bits.
inline bool RowStride(std::int64_t width, std::int64_t bitsPerPixel, std::uint32_t& stride)
{
    if (width < 0 || bitsPerPixel < 0 || width > (std::int64_t(1) << 32) || bitsPerPixel > 64)
        return false;
    std::uint64_t bytes = (std::uint64_t(width) * std::uint64_t(bitsPerPixel) + 31) / 32 * 4;
    if (bytes > UINT32_MAX)
        return false;
    stride = std::uint32_t(bytes);
    return true;
}
