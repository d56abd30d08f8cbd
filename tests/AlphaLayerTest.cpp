/*
 * Checks how colour and opacity are recovered from one picture drawn over black and over white,
 * first for single pixels, then for whole buffers.
 */
#include <gtest/gtest.h>

#include <array>

#include "image/AlphaLayer.h"
#include "image/ImageBuffer.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;
using Rgba = std::array<std::uint8_t, 4>;

Rgba Separate(Rgb black, Rgb white)
{
    Rgba out{};
    CAlphaLayer::Separate(black.data(), white.data(), out.data());
    return out;
}

}  // namespace

TEST(AlphaLayer, SeparatesColourAndOpacity)
{
    // Opacity is 255 less the smallest rise from black to white; colour is black * 255 / opacity,
    // rounded. In the fourth case the rises are 128, 126 and 128, so opacity is 129 and red 100 *
    // 255 / 129 = 198.
    struct Case {
        Rgb black, white;
        Rgba layer;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, {0, 0, 0, 0}},           // nothing placed
        {{200, 10, 90}, {200, 10, 90}, {200, 10, 90, 255}},   // opaque
        {{100, 50, 0}, {227, 177, 127}, {199, 100, 0, 128}},  // half over both
        {{100, 50, 0}, {228, 176, 128}, {198, 99, 0, 129}},   // the most opaque channel counts
        {{40, 200, 0}, {255, 255, 255}, {51, 255, 0, 200}},   // added light saturates white
        {{9, 9, 9}, {0, 0, 0}, {9, 9, 9, 255}},               // white darker than black: clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(Separate(c.black, c.white), c.layer) << int(c.black[0]) << " " << int(c.white[0]);
}

TEST(AlphaLayer, TakesRowsFromTheTopAndRefusesMismatchedSizes)
{
    CImageBuffer black, white;
    ASSERT_TRUE(black.Create(2, 2) && white.Create(2, 2));
    white.Fill(0xFFFFFF);
    // Rows run bottom up and bytes blue, green, red, so Row(1) is the top of two rows.
    black.Row(1)[2] = 255;  // the top-left pixel, red, is opaque
    white.Row(1)[0] = white.Row(1)[1] = 0;
    CAlphaLayer layer;
    ASSERT_TRUE(layer.FromBlackWhite(black, white));
    EXPECT_EQ(layer.Rgba(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    CImageBuffer other;
    ASSERT_TRUE(other.Create(3, 2));
    EXPECT_FALSE(layer.FromBlackWhite(black, other));
    // A refused pair also empties the layer made before.
    EXPECT_EQ(layer.Width(), 0);
    EXPECT_TRUE(layer.Rgba().empty());
}
