#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Builds bitmap files byte by byte, for tests that need headers no writer of
// ours produces.
struct CBitmapBytes {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1, height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t dataOffset = 0;           // 0: where the data really starts
    std::vector<std::uint32_t> masks;       // written right after a 40-byte header, inside larger ones
    std::vector<std::uint32_t> table;       // packed 0x00RRGGBB, written as blue, green, red(, 0)
    std::vector<std::uint8_t> data;

    // The packed block: info header, masks, table, data.
    std::vector<std::uint8_t> Dib() const;
    // The file: the 14-byte file header, then the block.
    std::vector<std::uint8_t> File() const;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
