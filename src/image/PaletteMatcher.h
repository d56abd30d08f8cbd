#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/PaletteEntry.h"

// Finds the palette entry nearest to a colour: the least squared distance in
// red, green and blue, the lowest index among equally near entries. Exact, and
// fast enough to run once per pixel: the colour cube is cut into cells of
// 8 x 8 x 8 colours, and each cell keeps, built when first needed, the few
// entries that can be nearest to some colour inside it.
class CPaletteMatcher {
public:
    // At most 256 entries.
    explicit CPaletteMatcher(std::span<const CPaletteEntry> palette);

    std::uint8_t Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    static constexpr int kCellBits = 3;
    static constexpr int kSideBits = 8 - kCellBits;
    static constexpr int kCellsPerSide = 1 << kSideBits;
    static constexpr std::uint32_t kUnbuilt = UINT32_MAX;

    void BuildCell(std::uint32_t cell);

    std::vector<CPaletteEntry> m_palette;
    std::vector<std::uint32_t> m_cellStart;  // into m_candidates, or kUnbuilt
    std::vector<std::uint16_t> m_cellCount;
    // A cell's candidates in ascending index order, each with its colour at
    // hand so that the search reads one run of memory.
    struct Candidate {
        std::uint8_t red, green, blue, index;
    };
    std::vector<Candidate> m_candidates;
};
