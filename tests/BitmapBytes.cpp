/*
 * Builds bitmaps byte by byte from plain fields, so tests can also set values that disagree with
 * each other. Dib lays out header, masks, colour table and pixel data in that order, and File puts
 * the 14-byte file header before it. Two helpers read and write whole files.
 */
#include "BitmapBytes.h"

#include <fstream>
#include <iterator>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v);
    Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> CBitmapBytes::Dib() const
{
    std::vector<std::uint8_t> out(headerSize, 0);
    Put32(out, 0, headerSize);
    if (headerSize == 12) {
        Put16(out, 4, std::uint32_t(width));
        Put16(out, 6, std::uint32_t(height));
        Put16(out, 8, 1);
        Put16(out, 10, bitCount);
    } else {
        // A negative height keeps its two's complement bits here, which marks a top-down bitmap.
        Put32(out, 4, std::uint32_t(width));
        Put32(out, 8, std::uint32_t(height));
        Put16(out, 12, 1);
        Put16(out, 14, bitCount);
        if (headerSize >= 40) {
            Put32(out, 16, compression);
            Put32(out, 32, colorsUsed);
        }
    }
    for (std::size_t i = 0; i < masks.size(); ++i) {
        // A 40-byte header has no room for masks, so they follow it; a longer one holds them at
        // the same offset 40 and must reach past the last.
        if (headerSize == 40)
            out.resize(out.size() + 4);
        Put32(out, 40 + 4 * i, masks[i]);
    }
    for (std::uint32_t c : table) {
        out.push_back(std::uint8_t(c));
        out.push_back(std::uint8_t(c >> 8));
        out.push_back(std::uint8_t(c >> 16));
        if (headerSize != 12)
            out.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> CBitmapBytes::File() const
{
    std::vector<std::uint8_t> dib = Dib();
    std::vector<std::uint8_t> out(14, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, std::uint32_t(14 + dib.size()));
    // Unless overridden, the offset points just past the table: a 40-byte header, two colours and
    // 8 data bytes give 14 + 56 - 8 = 62.
    Put32(out, 10, dataOffset ? dataOffset : std::uint32_t(14 + dib.size() - data.size()));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    // A file that can't be opened reads as no bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
