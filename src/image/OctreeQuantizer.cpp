/*
 * Reduces the colours of a 24-bit picture to a short palette by averaging neighbouring ones.
 * BuildOctreePalette feeds the pixels one by one to AddColor, which follows or grows a path of
 * nodes down to a leaf and adds the colour to its sums. Whenever that makes too many leaves,
 * ReduceTree folds an inner node's children into it, and Palette finally turns the leaf sums into
 * averages.
 */
#include "image/OctreeQuantizer.h"

#include "image/ImageBuffer.h"

COctreeQuantizer::COctreeQuantizer(int maxColors, int colorBits)
    : m_nMaxColors(maxColors), m_nColorBits(colorBits), m_reducible(std::size_t(colorBits) + 1, kNone)
{
    // Every inner node lies on the path to some leaf, and there are at most
    // maxColors + 1 leaves before a merge.
    m_nodes.reserve(std::size_t(maxColors + 1) * std::size_t(colorBits + 1) + 1);
}

int COctreeQuantizer::NewNode(int level)
{
    int index;
    if (m_nFreeNodes != kNone) {
        index = m_nFreeNodes;
        m_nFreeNodes = m_nodes[std::size_t(index)].nextReducible;
        m_nodes[std::size_t(index)] = Node();
    } else {
        index = int(m_nodes.size());
        m_nodes.emplace_back();
    }
    Node& node = m_nodes[std::size_t(index)];
    if (level == m_nColorBits) {
        node.isLeaf = true;
        ++m_nLeafCount;
    } else {
        node.nextReducible = m_reducible[std::size_t(level)];
        m_reducible[std::size_t(level)] = index;
    }
    return index;
}

void COctreeQuantizer::FreeNode(int node)
{
    // The same link field serves this list and the per-level lists of inner nodes. A node is never
    // in both: only leaves are freed, and ReduceTree unlinks a node before making it a leaf.
    m_nodes[std::size_t(node)].nextReducible = m_nFreeNodes;
    m_nFreeNodes = node;
}

void COctreeQuantizer::AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const std::uint32_t color = (std::uint32_t(red) << 16) | (green << 8) | blue;
    int index = m_nLastLeaf;
    if (index == kNone || color != m_nLastColor) {
        if (m_nRoot == kNone)
            m_nRoot = NewNode(0);
        index = m_nRoot;
        for (int level = 0; !m_nodes[std::size_t(index)].isLeaf; ++level) {
            const int shift = 7 - level;
            // One bit of each channel picks the child: red 200, green 100, blue 50 gives slot 4 at
            // level 0 (bits 1, 0, 0) and slot 6 at level 1 (bits 1, 1, 0).
            const int slot = (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
            int child = m_nodes[std::size_t(index)].child[slot];
            if (child == kNone) {
                child = NewNode(level + 1);
                m_nodes[std::size_t(index)].child[slot] = child;
            }
            index = child;
        }
    }
    Node& leaf = m_nodes[std::size_t(index)];
    ++leaf.pixelCount;
    leaf.redSum += color >> 16;
    leaf.greenSum += (color >> 8) & 0xFF;
    leaf.blueSum += color & 0xFF;
    m_nLastLeaf = index;
    m_nLastColor = color;
    while (m_nLeafCount > m_nMaxColors) {
        ReduceTree();
        // The merge may have freed the remembered leaf, whose index can then be handed out again.
        m_nLastLeaf = kNone;
    }
}

void COctreeQuantizer::ReduceTree()
{
    int level = m_nColorBits - 1;
    // No inner node lies deeper than the level found, so the chosen node's children are all
    // leaves.
    while (level > 0 && m_reducible[std::size_t(level)] == kNone)
        --level;
    const int index = m_reducible[std::size_t(level)];
    if (index == kNone)
        return;
    Node& node = m_nodes[std::size_t(index)];
    m_reducible[std::size_t(level)] = node.nextReducible;
    int children = 0;
    for (int& child : node.child) {
        if (child == kNone)
            continue;
        const Node& c = m_nodes[std::size_t(child)];
        node.pixelCount += c.pixelCount;
        node.redSum += c.redSum;
        node.greenSum += c.greenSum;
        node.blueSum += c.blueSum;
        FreeNode(child);
        child = kNone;
        ++children;
    }
    node.isLeaf = true;
    // The node is now a leaf itself: merging three children lowers the count by two, a single
    // child by none, which is why AddColor loops.
    m_nLeafCount -= children - 1;
}

std::vector<CPaletteEntry> COctreeQuantizer::Palette() const
{
    std::vector<CPaletteEntry> palette;
    palette.reserve(std::size_t(m_nLeafCount));
    if (m_nRoot != kNone)
        AppendLeaves(m_nRoot, palette);
    return palette;
}

void COctreeQuantizer::AppendLeaves(int index, std::vector<CPaletteEntry>& palette) const
{
    const Node& node = m_nodes[std::size_t(index)];
    if (node.isLeaf) {
        // The divisor is at least 1, since a new leaf takes its colour in the same AddColor call.
        // Fractions are dropped: reds 10 and 13 give 11.
        palette.push_back({std::uint8_t(node.redSum / node.pixelCount), std::uint8_t(node.greenSum / node.pixelCount),
                           std::uint8_t(node.blueSum / node.pixelCount), 0});
        return;
    }
    for (int child : node.child)
        if (child != kNone)
            AppendLeaves(child, palette);
}

bool BuildOctreePalette(const CImageBuffer& image, int maxColors, int colorBits,
                        std::vector<CPaletteEntry>& palette)
{
    palette.clear();
    if (colorBits > 8 || colorBits < 0 || maxColors < 1 || image.IsEmpty())
        return false;
    COctreeQuantizer tree(maxColors, colorBits);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* pixel = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, pixel += 3)
            tree.AddColor(pixel[2], pixel[1], pixel[0]);
    }
    palette = tree.Palette();
    return true;
}
