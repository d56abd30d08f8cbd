/*
 * Renders star fields and clusters into small in-memory pictures and checks them by lit pixel
 * counts, picture hashes and single pixels. Stars come from one shared random generator, so a test
 * that compares or measures pictures seeds it before it renders. Tests that need a render host or
 * a settings store install scoped ones first, which also record the progress calls. The last test
 * pins whole pictures to fixed hashes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestHosts.h"
#include "elements/Cluster.h"
#include "elements/Color.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "elements/StarField.h"
#include "image/UndoableImage.h"

namespace {

int LitPixels(const CImageBuffer& image)
{
    int lit = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            lit += image.GetPixel(x, y) != 0;
    return lit;
}

// Seeds before Prepare, so that random numbers drawn there or in Render repeat for equal seeds.
// The hash covers the whole picture, including pixels outside the rectangle.
std::uint64_t RenderWithSeed(CDesignElement& element, int w, int h, const CPixelRect& rect, std::int32_t seed)
{
    CImageBuffer image;
    MakePicture(image, w, h);
    SetRandomSeed(seed);
    element.Prepare();
    element.Render(image, rect, nullptr, false);
    return PictureHash(image);
}

}  // namespace

TEST(StarField, NoStarsBelowOneStarOfArea)
{
    ScopedTestHosts hosts;
    // The second case asks for 0.01 * 9 * 10 = 0.9 star, just short of one; the first has ample
    // area but zero density.
    for (auto [density, rect] : {std::pair{0.0, CPixelRect(0, 0, 50, 50)}, {0.01, CPixelRect(0, 0, 9, 10)}}) {
        CStarField field;
        field.m_dDensity = density;
        CImageBuffer image;
        MakePicture(image, 50, 50);
        field.Render(image, rect, nullptr, true);
        EXPECT_EQ(LitPixels(image), 0);
    }
    EXPECT_EQ(hosts.host.shows, 2);
    EXPECT_TRUE(hosts.host.percents.empty());
    EXPECT_EQ(hosts.host.pumps, 0);
}

TEST(StarField, GreyParametersGiveGreyStarsAddedWithSaturation)
{
    ScopedTestHosts hosts;
    CStarField field;
    field.m_dDensity = 0.2;
    field.m_dLargeStars = 0.2;
    CImageBuffer image;
    MakePicture(image, 64, 64, 0x0A0A0A);
    SetRandomSeed(11);
    field.Render(image, {0, 0, 64, 64}, nullptr, true);
    int brighter = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            CColor c(image.GetPixel(x, y), false);
            ASSERT_EQ(c.Red(), c.Green());
            ASSERT_EQ(c.Green(), c.Blue());
            ASSERT_GE(c.Red(), 10);
            brighter += c.Red() > 10;
        }
    // 4096 * 0.2 gives 819 stars, and more pixels than that must brighten, which takes stars
    // covering several pixels.
    EXPECT_GT(brighter, 64 * 64 / 5);
    // One progress step and one pump per star.
    EXPECT_EQ(hosts.host.pumps, int(64 * 64 * 0.2));
    EXPECT_EQ(hosts.host.percents.back(), 99);
}

TEST(StarField, RotationOnlyGrowsTheUndoRegion)
{
    CStarField field;
    field.m_dDensity = 0.2;
    const std::uint64_t straight = RenderWithSeed(field, 80, 60, {5, 5, 70, 50}, 3);
    field.m_dRotation = 45;
    // Equal hashes show that the angle moves no star. GetBounds, which rewrites the rectangle
    // passed to it, does depend on it.
    EXPECT_EQ(RenderWithSeed(field, 80, 60, {5, 5, 70, 50}, 3), straight);
    CPixelRect bounds(5, 5, 70, 50);
    field.GetBounds(bounds);
    EXPECT_NE(bounds, CPixelRect(5, 5, 70, 50));
}

TEST(StarElements, AStoredRotationIsTurnedIntoOneTurnAsItIsLoaded)
{
    const struct {
        const char* text;
        // Two whole turns drop out of 720.5. A tiny negative angle plus 360 rounds to exactly 360
        // in a double, so 360 has to be an allowed result, and a stored 360 stays instead of
        // becoming 0.
        double degrees;
    } cases[] = {{"45", 45}, {"360", 360}, {"720.5", 0.5}, {"-90", 270}, {"-1e-300", 360}, {"1e308", std::fmod(1e308, 360.0)}};
    for (const auto& c : cases) {
        ScopedTestHosts hosts;
        hosts.settings.WriteProfileString("StarField", "Rotation", c.text);
        hosts.settings.WriteProfileString("Cluster", "Rotation", c.text);
        CStarField field;
        CCluster cluster;
        field.LoadDefaults();
        cluster.LoadDefaults();
        EXPECT_EQ(field.m_dRotation, c.degrees) << c.text;
        EXPECT_EQ(cluster.m_dRotation, c.degrees) << c.text;
    }
}

TEST(StarField, ALargeStarAtTheLeftEdgeLosesOnlyItsLeftPixel)
{
    CStarField field;
    field.m_dDensity = 0.2;     // one star in a five-pixel column
    field.m_dLargeStars = 1.0;  // always large
    field.m_dBrightness = 1.0;
    CImageBuffer image;
    MakePicture(image, 5, 5);
    SetRandomSeed(2);
    field.Render(image, {0, 0, 1, 5}, nullptr, false);  // the star lands in column 0
    int y = 0;  // its lowest row, which this seed puts low enough for the whole star
    // If nothing in column 0 is lit, y ends at 5 and the assertion below fails. A start of at most
    // 2 keeps rows y to y + 2 inside the picture.
    while (y < 5 && image.GetPixel(0, y) == 0)
        ++y;
    ASSERT_LE(y, 2);
    // The rows hold 2, 3 and 2 pixels. Columns 1 and 2 lie outside the one-pixel-wide rectangle,
    // which limits where a star lands but not how far it spreads.
    EXPECT_EQ(LitPixels(image), 7);
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}})
        EXPECT_NE(image.GetPixel(dx, y + dy), 0u) << dx << "," << dy;
    // The core is the bright pair in the middle row.
    EXPECT_GE(image.GetPixel(0, y + 1) & 0xFF, image.GetPixel(0, y) & 0xFF);
}

TEST(StarField, TwoClicksInARowGiveDifferentStars)
{
    ScopedTestHosts hosts;
    CStarField field;
    CUndoableImage a, b;
    MakePicture(a.Image(), 100, 100);
    MakePicture(b.Image(), 100, 100);
    // Seeded once for both renders: the second has to carry on with the random sequence, and
    // starting again from 5 would repeat the first picture.
    SetRandomSeed(5);
    RenderIntoRect(a, field, {0, 0, 100, 100});
    RenderIntoRect(b, field, {0, 0, 100, 100});
    EXPECT_NE(PictureHash(a.Image()), PictureHash(b.Image()));
}

TEST(Cluster, StarsFallOutsideOnlyBeyondFourSigma)
{
    CCluster cluster;
    cluster.m_dDensity = 0.2;
    cluster.m_dLargeStars = 0.0;
    CImageBuffer image;
    MakePicture(image, 200, 200);
    SetRandomSeed(21);
    cluster.Render(image, {50, 50, 150, 150}, nullptr, false);
    int inside = 0, all = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            if (!image.GetPixel(x, y))
                continue;
            ++all;
            double dx = (x - 100) / 50.0, dy = (y - 100) / 50.0;
            inside += dx * dx + dy * dy < 1.0;
        }
    EXPECT_GT(all, 800);
    // In a two-dimensional normal spread about exp(-8), or 0.03 %, falls beyond four sigma, so
    // allowing 1 % leaves room for chance.
    EXPECT_GT(inside, all * 99 / 100);
    // Four sigma to the ellipse: the lit pixels' spread along each axis is
    // close to sigma (12.5 here), a little more since stars in the crowded
    // core share pixels.
    double sx = 0, sy = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.GetPixel(x, y)) {
                sx += (x - 100) * (x - 100);
                sy += (y - 100) * (y - 100);
            }
    EXPECT_NEAR(std::sqrt(sx / all), 13.0, 1.0);
    EXPECT_NEAR(std::sqrt(sy / all), 13.0, 1.0);
}

TEST(Cluster, APlacementReproducesThePreview)
{
    ScopedTestHosts hosts;
    const std::int32_t seed = 1234;
    CCluster cluster;
    cluster.m_dRotation = 20;
    CImageBuffer preview;
    MakePicture(preview, 120, 100);
    SetRandomSeed(seed);
    cluster.Prepare();
    cluster.Render(preview, {0, 0, 120, 100}, nullptr, false);

    CUndoableImage picture;
    MakePicture(picture.Image(), 400, 300);
    // The drag rectangle is 120 by 100 like the preview and the seed is the same, so the placement
    // must use its random numbers in the same order.
    PlacementOutcome out = PlaceDraggedElement(picture, cluster, {50, 60, 170, 160}, seed);
    ASSERT_EQ(out.result, PlacementResult::kPlaced);
    const CImageBuffer& image = picture.Image();
    for (int y = 0; y < 100; ++y)      // view rows
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(preview.GetPixel(x, 99 - y), image.GetPixel(x + 50, 299 - (y + 60))) << x << "," << y;
}

TEST(StarElements, GoldenPictures)
{
    // Any change to these numbers changes what users' saved seeds render.
    CStarField field;
    CCluster cluster;
    cluster.m_dRotation = 30;
    cluster.m_crColor = 0x40A0FF;
    EXPECT_EQ(RenderWithSeed(field, 320, 240, {0, 0, 320, 240}, 7), 12718887989250205256ull);
    EXPECT_EQ(RenderWithSeed(cluster, 320, 240, {40, 30, 280, 210}, 7), 7455573231428622029ull);
}
