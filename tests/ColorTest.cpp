/*
 * Pins conversions between packed integers, byte components, hue/lightness/saturation and
 * unit-range values, and the blending of two colours. Rgb flattens a colour to red, green, blue so
 * that one comparison covers the three channels. Expected values are exact, so a change in
 * rounding, clamping or byte order fails here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "elements/Color.h"

namespace {
std::array<int, 3> Rgb(const CColor& c)
{
    return {c.Red(), c.Green(), c.Blue()};
}
}  // namespace

TEST(Color, TheTwoIntegerFormsConvert)
{
    // With true, red comes from the low byte: 33023 is 0x80FF, so red is 255 and green 128. Packed
    // uses the opposite order: 255 * 65536 + 128 * 256 = 16744448.
    CColor ref(33023, true);  // COLORREF 0x0080FF
    EXPECT_EQ(Rgb(ref), (std::array{255, 128, 0}));
    EXPECT_EQ(ref.Packed(), 16744448u);
    EXPECT_EQ(Rgb(CColor(33023, false)), (std::array{0, 128, 255}));
    EXPECT_EQ(Rgb(CColor(300, -5, 128)), (std::array{255, 0, 128}));
    CColor c;
    EXPECT_EQ(c.Packed(), 0u);
    c.SetRGB(256, 255, -1);
    EXPECT_EQ(Rgb(c), (std::array{255, 255, 0}));
}

TEST(Color, ToHLS)
{
    struct Case {
        CColor colour;
        double hue, saturation, lightness;
    };
    // Greys have no hue: they report -1 with saturation 0.
    for (const Case& c : {Case{CColor(255, 0, 0), 0.0, 1.0, 0.5}, Case{CColor(0, 255, 0), 120.0, 1.0, 0.5},
                          Case{CColor(0, 0, 255), 240.0, 1.0, 0.5}, Case{CColor(255, 0, 255), 300.0, 1.0, 0.5},
                          Case{CColor(128, 128, 128), -1.0, 0.0, 128 * 0.00392156862745098},
                          Case{CColor(0, 0, 0), -1.0, 0.0, 0.0}}) {
        double h, s, l;
        c.colour.ToHLS(h, s, l);
        EXPECT_DOUBLE_EQ(h, c.hue);
        EXPECT_DOUBLE_EQ(s, c.saturation);
        EXPECT_DOUBLE_EQ(l, c.lightness);
    }
}

TEST(Color, FromHLSRoundsColoursAndTruncatesGreys)
{
    CColor c;
    c.FromHLS(0, 0.5, 1);
    EXPECT_EQ(Rgb(c), (std::array{255, 0, 0}));
    c.FromHLS(123.0, 0.5, 0.0);
    EXPECT_EQ(Rgb(c), (std::array{127, 127, 127}));  // 127.5 truncated
    c.FromHLS(240, 0.25, 1);
    EXPECT_EQ(Rgb(c), (std::array{0, 0, 128}));       // 127.5 + 0.5 rounded
    // The brightest channel is 0.75 + 0.5 - 0.75 * 0.5 = 0.875, the darkest 2 * 0.75 - 0.875 =
    // 0.625; times 255 and rounded, 223 and 159.
    c.FromHLS(60, 0.75, 0.5);
    EXPECT_EQ(Rgb(c), (std::array{223, 223, 159}));
    // Lightness outside 0..1 (brightness set by hand) stays within the bytes.
    c.FromHLS(30, 7.0, 0.0);
    EXPECT_EQ(Rgb(c), (std::array{255, 255, 255}));
    c.FromHLS(30, -1.0, 0.5);
    EXPECT_EQ(Rgb(c), (std::array{0, 0, 0}));
}

TEST(Color, HLSRoundTripOfSaturatedColours)
{
    for (int r : {0, 51, 200, 255})
        for (int g : {0, 90, 255})
            for (int b : {0, 17, 255}) {
                CColor c(r, g, b), back;
                double h, s, l;
                c.ToHLS(h, s, l);
                // ToHLS fills hue, saturation, lightness, but FromHLS takes lightness before
                // saturation. Passing h, s, l would compile and swap the two.
                back.FromHLS(h, l, s);
                if (s != 0.0) {
                    EXPECT_EQ(Rgb(back), Rgb(c)) << r << "," << g << "," << b;
                }
            }
}

TEST(Color, BlendTruncatesTowardZeroAndCaps)
{
    CColor c(200, 200, 200);
    c.Blend(CColor(100, 100, 100), 0.5);
    EXPECT_EQ(Rgb(c), (std::array{150, 150, 150}));
    c = CColor(200, 200, 200);
    c.Blend(CColor(100, 100, 100), 0.33);  // 200 + trunc(-33.0)
    EXPECT_EQ(Rgb(c), (std::array{167, 167, 167}));
    c = CColor(10, 250, 0);
    c.Blend(CColor(20, 255, 3), 0.99);  // 10 + trunc(9.9), 250 + trunc(4.95), 0 + trunc(2.97)
    EXPECT_EQ(Rgb(c), (std::array{19, 254, 2}));
    c = CColor(250, 5, 0);
    // Before the cap, 250 + trunc(7.5) is 257 and 5 + trunc(-7.5) is -2.
    c.Blend(CColor(255, 0, 0), 1.5);  // beyond 1: capped at 255 and at 0
    EXPECT_EQ(Rgb(c), (std::array{255, 0, 0}));
    c = CColor(9, 9, 9);
    c.Blend(CColor(200, 0, 0), std::nan(""));
    EXPECT_EQ(Rgb(c), (std::array{9, 9, 9}));
}

TEST(Color, UnitComponents)
{
    auto d = CColor(255, 0, 51).ToUnitRGBA();
    // Exact equality holds because the expected value uses the same multiplication; dividing by
    // 255 could differ in the last bit.
    EXPECT_EQ(d[0], 255 * 0.00392156862745098);
    EXPECT_EQ(d[2], 51 * 0.00392156862745098);
    EXPECT_EQ(d[3], 1.0);
    auto f = CColor(255, 0, 51).ToUnitRGBAFloat();
    EXPECT_EQ(f[0], 255.0f * 0.003921569f);
    EXPECT_EQ(f[3], 1.0f);
}
