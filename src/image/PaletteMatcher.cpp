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
    const std::uint32_t side = kCellsPerSide - 1;
    const int low[3] = {int(cell >> (2 * kSideBits)) * size, int((cell >> kSideBits) & side) * size,
                        int(cell & side) * size};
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
            m_candidates.push_back({e.red, e.green, e.blue, std::uint8_t(i)});
    }
    m_cellCount[cell] = std::uint16_t(m_candidates.size() - m_cellStart[cell]);
}

std::uint8_t CPaletteMatcher::Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const std::uint32_t cell = (std::uint32_t(red >> kCellBits) << (2 * kSideBits)) |
                               (std::uint32_t(green >> kCellBits) << kSideBits) | std::uint32_t(blue >> kCellBits);
    if (m_cellStart[cell] == kUnbuilt)
        BuildCell(cell);
    const Candidate* candidate = m_candidates.data() + m_cellStart[cell];
    int best = INT32_MAX;
    std::uint8_t bestIndex = 0;
    for (int i = 0, n = m_cellCount[cell]; i < n; ++i) {
        const Candidate& c = candidate[i];
        const int d = Square(red - c.red) + Square(green - c.green) + Square(blue - c.blue);
        if (d < best) {
            best = d;
            bestIndex = c.index;
        }
    }
    return bestIndex;
}
