#include "image/PaletteMatcher.h"

#include <algorithm>

namespace {

int Square(int v)
{
    return v * v;
}

// Least and greatest squared distance along one channel from value v to the
// cell's range [low, high].
int NearSquare(int v, int low, int high)
{
    return v < low ? Square(low - v) : v > high ? Square(v - high) : 0;
}

int FarSquare(int v, int low, int high)
{
    return std::max(Square(v - low), Square(high - v));
}

}  // namespace

CPaletteMatcher::CPaletteMatcher(std::span<const CPaletteEntry> palette)
    : m_palette(palette.begin(), palette.begin() + std::min<std::size_t>(palette.size(), 256)),
      m_cellStart(std::size_t(kCellsPerSide) * kCellsPerSide * kCellsPerSide, kUnbuilt),
      m_cellCount(m_cellStart.size(), 0)
{
}

// An entry can be nearest to a colour of the cell only if its least distance
// to the cell is no more than the smallest greatest distance of any entry:
// that entry is at least that near to every colour of the cell. Ties at that
// distance are kept, so the lowest index still wins.
void CPaletteMatcher::BuildCell(std::uint32_t cell)
{
    const int size = 1 << kCellBits;
    const int low[3] = {int(cell >> (2 * 5)) * size, int((cell >> 5) & 31) * size, int(cell & 31) * size};
    int bound = INT32_MAX;
    for (const CPaletteEntry& e : m_palette) {
        const int far = FarSquare(e.red, low[0], low[0] + size - 1) + FarSquare(e.green, low[1], low[1] + size - 1) +
                        FarSquare(e.blue, low[2], low[2] + size - 1);
        bound = std::min(bound, far);
    }
    m_cellStart[cell] = std::uint32_t(m_candidates.size());
    for (std::size_t i = 0; i < m_palette.size(); ++i) {
        const CPaletteEntry& e = m_palette[i];
        const int near = NearSquare(e.red, low[0], low[0] + size - 1) +
                         NearSquare(e.green, low[1], low[1] + size - 1) +
                         NearSquare(e.blue, low[2], low[2] + size - 1);
        if (near <= bound)
            m_candidates.push_back(std::uint8_t(i));
    }
    m_cellCount[cell] = std::uint16_t(m_candidates.size() - m_cellStart[cell]);
}

std::uint8_t CPaletteMatcher::Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    static_assert(kCellBits == 3, "BuildCell decodes cells of five bits per channel");
    const std::uint32_t cell = (std::uint32_t(red >> kCellBits) << 10) | ((green >> kCellBits) << 5) | (blue >> kCellBits);
    if (m_cellStart[cell] == kUnbuilt)
        BuildCell(cell);
    const std::uint8_t* candidate = m_candidates.data() + m_cellStart[cell];
    int best = INT32_MAX;
    std::uint8_t bestIndex = 0;
    for (int i = 0; i < m_cellCount[cell]; ++i) {
        const CPaletteEntry& e = m_palette[candidate[i]];
        const int d = Square(red - e.red) + Square(green - e.green) + Square(blue - e.blue);
        if (d < best) {
            best = d;
            bestIndex = candidate[i];
        }
    }
    return bestIndex;
}
