/*
 * Renders a vortex over a patterned picture and compares it pixel by pixel with an untouched copy
 * of the pattern. RotatedDistance sorts the pixels into eye, cloud and outside, where 1.0 is the
 * edge of the ellipse. Each render goes through one helper with a fixed seed, so two vortices
 * differ only by their settings and rectangles.
 */
#include <gtest/gtest.h>

#include "EllipseTestHelpers.h"
#include "TestHosts.h"
#include "elements/Random.h"
#include "elements/Vortex.h"

namespace {

void RenderVortex(CVortex& vortex, CImageBuffer& image, const CPixelRect& rect, int w, int h)
{
    MakePattern(image, w, h);
    SetRandomSeed(12);
    vortex.Prepare();
    vortex.Render(image, rect, nullptr, false);
}

}  // namespace

TEST(Vortex, TheEyeKeepsItsColoursAndTheRampOpensAtItsEdge)
{
    CVortex vortex;
    vortex.m_dInnerRadius = 0.3;
    vortex.m_dIntensity = 2.0;  // v = 1: every pixel past the eye shows
    vortex.m_dRotation = 0.0;
    CImageBuffer image, before;
    const CPixelRect rect(0, 0, 200, 160);
    RenderVortex(vortex, image, rect, 200, 160);
    MakePattern(before, 200, 160);
    int eye = 0, ring = 0, cloud = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const double d = RotatedDistance(rect, 0.0, x, y);
            const bool changed = image.GetPixel(x, y) != before.GetPixel(x, y);
            // Pixels from 0.275 to 0.31 and from 0.9 to 1.0 are left unjudged, since the ramp is
            // still faint or rounding may decide there.
            if (d < 0.3 - 0.025 || d >= 1.0) {
                ASSERT_FALSE(changed) << x << "," << y;
                eye += d < 0.3;
            } else if (d > 0.3 + 0.01 && d < 0.9) {
                ++cloud;
                ring += changed;
            }
        }
    EXPECT_GT(eye, 1000);
    EXPECT_GT(ring, cloud * 9 / 10);
}

TEST(Vortex, TheRotationTurnsThePatternAndGrowsTheScan)
{
    const CPixelRect rect(20, 100, 220, 140);
    CVortex turned, upright;
    turned.m_dIntensity = upright.m_dIntensity = 2.0;
    turned.m_dRotation = 90.0;
    upright.m_dRotation = 0.0;
    CImageBuffer a, b, before;
    RenderVortex(turned, a, rect, 240, 240);
    // The flat rectangle is 200 by 40 around (120, 120). A quarter turn about that centre gives 40
    // by 200, which is this one.
    RenderVortex(upright, b, {100, 20, 140, 220}, 240, 240);  // the same ellipse, standing
    MakePattern(before, 240, 240);
    int beyondRect = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool changed = a.GetPixel(x, y) != before.GetPixel(x, y);
            if (RotatedDistance(rect, 90.0, x, y) >= 1.0) {
                ASSERT_FALSE(changed) << x << "," << y;
            }
            // Counts changes above or below the unturned rectangle, which a scan of that rectangle
            // alone would miss. The ellipse covers about 6280 pixels, some 1600 of them in the 40
            // middle rows, so 2000 is well within reach.
            beyondRect += changed && !(y >= rect.top && y < rect.bottom);
            // A quarter turn maps the flat ellipse onto the standing one;
            // the opacities agree except for rounding of the turn.
            if (changed) {
                EXPECT_NE(b.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(beyondRect, 2000);
}
