#pragma once

#include <cstdint>
#include <vector>

#include "image/PaletteEntry.h"

class CImageBuffer;

// Octree colour quantisation (Gervautz and Purgathofer). Colours go into a
// tree of depth colorBits, one level per bit from the most significant; as
// soon as the tree holds more than maxColors leaves, the node created last on
// the deepest level that has inner nodes is merged into one leaf. Memory stays
// bounded by maxColors leaves and their ancestors whatever is added.
class COctreeQuantizer {
public:
    // maxColors at least 1, colorBits 0 to 8 (BuildOctreePalette checks).
    COctreeQuantizer(int maxColors, int colorBits);

    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // One entry per leaf, depth first visiting children 0 to 7; each channel
    // is the integer average of the colours the leaf holds.
    std::vector<CPaletteEntry> Palette() const;
    int LeafCount() const { return m_nLeafCount; }

private:
    static constexpr int kNone = -1;
    struct Node {
        bool isLeaf = false;
        std::uint32_t pixelCount = 0;
        // 64 bits: 2^28 pixels of 255 would overflow 32.
        std::uint64_t redSum = 0, greenSum = 0, blueSum = 0;
        int child[8] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
        int nextReducible = kNone;
    };

    int NewNode(int level);
    void FreeNode(int node);
    void ReduceTree();
    void AppendLeaves(int node, std::vector<CPaletteEntry>& palette) const;

    int m_nMaxColors;
    int m_nColorBits;
    int m_nLeafCount = 0;
    int m_nRoot = kNone;
    std::vector<Node> m_nodes;     // node pool; freed nodes are chained through nextReducible
    int m_nFreeNodes = kNone;
    std::vector<int> m_reducible;  // list head per level 0 to colorBits
    // The leaf the previous colour went to, while no merge has happened since:
    // the same colour again goes straight to it.
    int m_nLastLeaf = kNone;
    std::uint32_t m_nLastColor = 0;
};

// The palette of at most maxColors entries for the pixels of a 24-bit picture,
// visited bottom row first, left to right. False, with palette empty, for
// colorBits over 8, maxColors under 1 or an empty picture.
bool BuildOctreePalette(const CImageBuffer& image, int maxColors, int colorBits,
                        std::vector<CPaletteEntry>& palette);
