#include <gtest/gtest.h>

#include <cmath>

#include "TestHosts.h"
#include "elements/Star.h"

namespace {

// The normalised elliptical distance of a pixel in buffer rows, as the star
// computes it for its rectangle of rows r.
double Distance(const CPixelRect& r, int x, int y)
{
    int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
    double px = (x * 0.05 - cx * 0.05) / (r.Width() * 0.025);
    double py = (y * 0.05 - cy * 0.05) / (r.Height() * 0.025);
    return std::sqrt(px * px + py * py);
}

}  // namespace

TEST(Star, KeepsEverythingOnAndOutsideTheEllipse)
{
    CStar star;
    CImageBuffer image, before;
    MakePattern(image, 90, 70);
    MakePattern(before, 90, 70);
    star.Render(image, {10, 5, 80, 65}, nullptr, false);
    CPixelRect rows(10, 5, 80, 65);
    image.FlipRect(rows);
    int changed = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            bool outside = !(x >= rows.left && x < rows.right && y >= rows.top && y < rows.bottom) ||
                           Distance(rows, x, y) >= 1.0;
            if (outside)
                ASSERT_EQ(image.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
            else
                changed += image.GetPixel(x, y) != before.GetPixel(x, y);
        }
    EXPECT_GT(changed, 1000);
}

TEST(Star, CoreIsTheHighColourOrTransparent)
{
    struct Case {
        double radius;
        bool transparent;
    };
    for (Case c : {Case{0.5, false}, Case{0.5, true}, Case{0.2, true}}) {
        CStar star;
        star.m_dRadius = c.radius;
        star.m_bTransparentInterior = c.transparent;
        star.m_crColorHigh = 0x3060F0;  // COLORREF: red 0xF0, green 0x60, blue 0x30
        CImageBuffer image, before;
        MakePattern(image, 100, 80);
        MakePattern(before, 100, 80);
        star.Render(image, {0, 0, 100, 80}, nullptr, false);
        int core = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                if (Distance({0, 0, 100, 80}, x, y) >= c.radius - 0.025)
                    continue;
                ++core;
                ASSERT_EQ(image.GetPixel(x, y), c.transparent ? before.GetPixel(x, y) : 0xF06030u);
            }
        EXPECT_GT(core, 100);
    }
}

TEST(Star, DefaultColoursMakeAWhiteCentreFadingThroughPaleCyan)
{
    CStar star;
    CImageBuffer image;
    MakePicture(image, 101, 101);
    star.Render(image, {0, 0, 101, 101}, nullptr, false);
    EXPECT_EQ(image.GetPixel(50, 50), 0xFFFFFFu);
    CColor glow(image.GetPixel(50, 85), false);  // in the glow, d = 0.7
    EXPECT_LT(glow.Red(), glow.Green());
    EXPECT_EQ(glow.Green(), glow.Blue());
    EXPECT_GT(glow.Green(), 0);
}

TEST(Star, APartlyOutsideRectangleMatchesTheSameStarFullyInside)
{
    // Reaching past the left, top and right edges, not the bottom (the bottom
    // edge is cut by the row conversion, which reshapes the star).
    CStar star;
    star.m_dRadius = 0.3;
    CImageBuffer small, big;
    MakePicture(small, 100, 100);
    MakePicture(big, 300, 300);
    star.Render(small, {-50, -30, 150, 80}, nullptr, false);
    star.Render(big, {50, 70, 250, 180}, nullptr, false);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(small.GetPixel(x, y), big.GetPixel(x + 100, y + 100)) << x << "," << y;
}

TEST(Star, ReportsProgressPerRowAndStopsWhenCancelled)
{
    // On one thread the rows come in order, so the rows before the cancel
    // are the drawn ones; on several, rows finish in any order, and the
    // first pump (after the calling thread's first row) cancels.
    struct Case {
        const char* threads;
        int cancelAt;  // the pump that presses Escape
    };
    for (const Case& c : {Case{"1", 10}, Case{"4", 1}}) {
        ScopedThreadCount count(c.threads);
        ScopedTestHosts hosts;
        CStar star;
        CImageBuffer image;
        MakePicture(image, 40, 40, 0x000001);
        std::uint64_t atCancel = 0;
        hosts.host.onPump = [&] {
            if (hosts.host.pumps == c.cancelAt) {
                g_bCancelRender = true;
                atCancel = PictureHash(image);
            }
        };
        // Every row from buffer row 1 up crosses the star's middle column,
        // and a weak dropoff makes the glow show out to the ellipse.
        star.m_dDropoff = 0.01;
        star.Render(image, {-20, -20, 60, 60}, nullptr, true);
        EXPECT_EQ(hosts.host.endsWithBar, 1);
        ASSERT_TRUE(g_bCancelRender) << c.threads;
        EXPECT_EQ(PictureHash(image), atCancel) << c.threads << ": no row lands after the cancel";
        if (c.cancelAt == 1)
            continue;
        // The rows before the cancel are drawn whole, and nothing after them.
        int drawn = 1;
        while (drawn < 40 && image.GetPixel(20, drawn) != 1u)
            ++drawn;
        EXPECT_GE(drawn, 2) << c.threads;
        EXPECT_LE(drawn, 10) << c.threads;
        for (int y = drawn; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(image.GetPixel(x, y), 1u) << c.threads;
    }
}

TEST(Star, AllThreadCountsRenderTheSameBytes)
{
    std::uint64_t expected = 0;
    for (const char* threads : {"1", "2", "3", "8"}) {
        ScopedThreadCount count(threads);
        CStar star;
        star.m_dRadius = 0.35;
        CImageBuffer image;
        MakePattern(image, 257, 190);
        star.Render(image, {-20, 5, 240, 170}, nullptr, false);
        if (expected == 0)
            expected = PictureHash(image);
        EXPECT_EQ(PictureHash(image), expected) << threads;
    }
}

TEST(Star, GoldenPicture)
{
    CStar star;
    star.m_dDropoff = 2.0;
    star.m_dRadius = 0.15;
    CImageBuffer image;
    MakePattern(image, 160, 120);
    star.Render(image, {10, 20, 150, 110}, nullptr, false);
    EXPECT_EQ(PictureHash(image), 4925855714878276312ull);
}
