#include <gtest/gtest.h>

#include <limits>

#include "TestHosts.h"
#include "elements/Color.h"
#include "elements/LensFlare.h"

namespace {

// A black 101 x 101 picture with the flare in the whole of it: radius 50,
// centre (50, 50).
void RenderFlare(CLensFlare& flare, CImageBuffer& image, std::uint32_t background = 0)
{
    MakePicture(image, 101, 101, background);
    flare.Render(image, {0, 0, 101, 101}, nullptr, false);
}

std::uint32_t Grey(int v)
{
    return CColor(v, v, v).Packed();
}

}  // namespace

TEST(LensFlare, TheCentreGets209OrWithoutStreaks204)
{
    struct Case {
        int primaryStreaks;
        bool secondary;
        int centre;
    };
    for (Case c : {Case{4, true, 209}, Case{0, true, 204}, Case{0, false, 204}, Case{-3, true, 204}}) {
        CLensFlare flare;
        flare.m_nPrimaryStreaks = c.primaryStreaks;
        flare.m_bSecondary = c.secondary;
        CImageBuffer image;
        MakePicture(image, 201, 101);
        flare.Render(image, {0, 0, 201, 101}, nullptr, false);  // radius 50, centre (100, 50)
        EXPECT_EQ(image.GetPixel(100, 50), Grey(c.centre)) << c.primaryStreaks;
        // Beyond d = 1 on the horizontal axis only the streaks give light.
        const bool streaks = c.primaryStreaks > 0;
        EXPECT_EQ(image.GetPixel(190, 50) != 0u, streaks) << c.primaryStreaks;
        EXPECT_EQ(image.GetPixel(5, 50) != 0u, streaks) << c.primaryStreaks;
    }
}

// A dropoff from a hand-edited settings file can make a channel's glow 0 / 0
// beyond the disc, where the glow is otherwise 0: that channel's light is
// then not a number and adds nothing, not even the streaks' light.
TEST(LensFlare, AGlowThatIsNotANumberAddsNothingBeyondTheDisc)
{
    struct Case {
        double dropoff;
        int x;  // on the horizontal axis, along a primary and a secondary streak
        std::uint32_t added;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At -0.25 red's rate is -1, so at x = 150 (d = 1) its glow is 0 / 0;
    // green's and blue's are -0 and the streaks add 8 to them. At x = 190
    // every glow is -0.
    for (Case c : {Case{-0.25, 150, CColor(0, 8, 8).Packed()}, Case{-0.25, 190, Grey(3)}, Case{nan, 150, 0},
                   Case{nan, 190, 0}}) {
        CLensFlare flare;
        flare.m_dDropoff = c.dropoff;
        CImageBuffer image;
        MakePicture(image, 201, 101);
        flare.Render(image, {0, 0, 201, 101}, nullptr, false);  // radius 50, centre (100, 50)
        EXPECT_EQ(image.GetPixel(c.x, 50), c.added) << c.dropoff << " at " << c.x;
    }
}

TEST(LensFlare, ARectangleUnderTwoPixelsAddsNothing)
{
    for (CPixelRect rect : {CPixelRect(10, 10, 11, 60), CPixelRect(10, 10, 60, 11)}) {
        CLensFlare flare;
        CImageBuffer image;
        MakePicture(image, 80, 80, 0x102030);
        flare.Render(image, rect, nullptr, false);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(image.GetPixel(x, y), 0x102030u);
    }
}

TEST(LensFlare, TheRingBandIsOpen)
{
    // Pixel (83, 50) lies at d = (33^2 + 33) / (50^2 + 50) = 0.44 exactly,
    // pixel (81, 50) inside the band.
    CLensFlare ringed, plain;
    plain.m_bRingOn = false;
    CImageBuffer a, b;
    RenderFlare(ringed, a);
    RenderFlare(plain, b);
    EXPECT_EQ(a.GetPixel(83, 50), b.GetPixel(83, 50));
    EXPECT_NE(a.GetPixel(81, 50), b.GetPixel(81, 50));
    EXPECT_GT(CColor(a.GetPixel(81, 50), false).Red(), CColor(b.GetPixel(81, 50), false).Red());
}

TEST(LensFlare, EachRenderDerivesTheRingColourFromTheSwitches)
{
    ScopedTestHosts hosts;
    CLensFlare flare;
    flare.m_crRingColor = 0x123456;
    flare.m_bGreenOn = true;
    CImageBuffer image;
    RenderFlare(flare, image);
    EXPECT_EQ(flare.m_crRingColor, 40u | 40u << 8 | 5u << 16);
    flare.SaveDefaults();
    EXPECT_EQ(hosts.settings.GetProfileInt("Lens Flare", "RingColor", 0), int(40 | 40 << 8 | 5 << 16));
}

TEST(LensFlare, AllChannelsOnGiveAGreyWhiteFlare)
{
    CLensFlare flare;
    flare.m_bRedOn = flare.m_bGreenOn = flare.m_bBlueOn = true;
    CImageBuffer image;
    RenderFlare(flare, image);
    EXPECT_EQ(flare.m_crRingColor, 40u | 40u << 8 | 40u << 16);
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x) {
            const CColor c(image.GetPixel(x, y), false);
            ASSERT_TRUE(c.Red() == c.Green() && c.Green() == c.Blue()) << x << "," << y;
        }
}

TEST(LensFlare, OnlyBrightensAndStaysCentredInARectanglePastTheEdge)
{
    CLensFlare flare;
    CImageBuffer white;
    RenderFlare(flare, white, 0xFFFFFF);
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            ASSERT_EQ(white.GetPixel(x, y), 0xFFFFFFu);

    CImageBuffer small, big;
    MakePicture(small, 60, 60, 0x203040);
    MakePicture(big, 200, 200, 0x203040);
    // Past the left, top and right edges (not the bottom, which the row
    // conversion would cut): buffer rows 0..101, centre (10, 50).
    flare.Render(small, {-40, -41, 61, 60}, nullptr, false);
    flare.Render(big, {60, 60, 161, 161}, nullptr, false);  // rows 39..140, centre (110, 89)
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(small.GetPixel(x, y), big.GetPixel(x + 100, y + 39)) << x << "," << y;
}
