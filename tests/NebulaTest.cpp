#include <gtest/gtest.h>

#include <cmath>

#include "EllipseTestHelpers.h"
#include "TestHosts.h"
#include "elements/Nebula.h"
#include "elements/Random.h"

TEST(Nebula, IntensityTwoGivesThePureFadeAndMinusTwoNothing)
{
    // The fractal sum stays below 2 in magnitude, so +2 keeps v at 1 and -2 at 0.
    for (double intensity : {2.0, -2.0}) {
        CNebula nebula;
        nebula.m_dIntensity = intensity;
        nebula.m_dRotation = 0.0;
        CImageBuffer image, before;
        MakePattern(image, 140, 100);
        MakePattern(before, 140, 100);
        SetRandomSeed(4);
        nebula.Prepare();
        nebula.Render(image, {0, 0, 140, 100}, nullptr, false);
        const CPixelRect rows(0, 0, 140, 100);
        const CColor low(nebula.m_crColorLow, true), high(nebula.m_crColorHigh, true);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 140; ++x) {
                CColor expected(before.GetPixel(x, y), false);
                const double d = RotatedDistance(rows, 0.0, x, y);
                if (intensity > 0 && d < 1.0) {
                    CColor colour = low;
                    colour.Blend(high, std::fabs(std::cos(2.0 * d * 1.570796327)));
                    expected.Blend(colour, std::exp(-(0.5 / (1.0 - d)) * d));
                }
                ASSERT_EQ(image.GetPixel(x, y), expected.Packed()) << intensity << " at " << x << "," << y;
            }
    }
}

TEST(Nebula, ARotatedNebulaScansItsTurnedBoxAndKeepsWhatLiesOutsideTheEllipse)
{
    CNebula nebula;
    nebula.m_dIntensity = 2.0;
    CImageBuffer image, before;
    MakePattern(image, 240, 240);
    MakePattern(before, 240, 240);
    SetRandomSeed(4);
    nebula.Prepare();
    const CPixelRect rect(20, 100, 220, 140);  // flat; the same in buffer rows
    nebula.Render(image, rect, nullptr, false);
    int beyondRect = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool changed = image.GetPixel(x, y) != before.GetPixel(x, y);
            if (RotatedDistance(rect, 45.0, x, y) >= 1.0) {
                ASSERT_FALSE(changed) << x << "," << y;
            }
            const bool inRect = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            beyondRect += changed && !inRect;
        }
    EXPECT_GT(beyondRect, 1000);
}

TEST(Nebula, TheCloudIsAnchoredToThePicture)
{
    // Two nebulae over the same place show the same structure: with a pure
    // fade the opacity depends on the noise only through the picture position.
    CNebula nebula;
    nebula.m_bScaleDetail = false;
    nebula.m_dRotation = 0.0;
    nebula.m_crColorLow = nebula.m_crColorHigh = 0xFFFFFF;
    CImageBuffer a, b;
    MakePicture(a, 200, 100);
    MakePicture(b, 200, 100);
    SetRandomSeed(8);
    nebula.Prepare();
    nebula.Render(a, {0, 0, 120, 100}, nullptr, false);
    nebula.Render(b, {80, 0, 200, 100}, nullptr, false);
    // Where both fades are equal (the middle column of the overlap) the pixels agree.
    int same = 0, compared = 0;
    for (int y = 40; y < 60; ++y) {
        ++compared;
        same += a.GetPixel(100, y) == b.GetPixel(100, y);
    }
    EXPECT_EQ(same, compared);
}
