// Every element at the picture's edges: the same element as in a larger
// picture, cut; and Undo or Escape giving back every pixel it drew.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "SunLightTest.h"
#include "TestHosts.h"
#include "elements/Cluster.h"
#include "elements/InterstellarGas.h"
#include "elements/Nebula.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "elements/StarField.h"
#include "tools/ToolSet.h"
#include "image/UndoableImage.h"

namespace {

constexpr int kWidth = 80, kHeight = 60;

bool IsPlanet(int tool)
{
    return tool >= kToolVenus;
}

// The tool's element with parameters that make its pixels depend on the
// rectangle alone: the nebula's and the gas's noise is anchored to the
// picture, so a shifted picture would sample other noise.
std::unique_ptr<CDesignElement> MakeElement(int tool, double rotation)
{
    SetRandomSeed(3);  // the Earth's cloud distortion is drawn when it is made
    std::unique_ptr<CDesignElement> element = CreateToolElement(tool);
    if (auto* nebula = dynamic_cast<CNebula*>(element.get()))
        nebula->m_dIntensity = 2.0;  // the opacity is the pure fade
    if (auto* gas = dynamic_cast<CInterstellarGas*>(element.get()))
        gas->m_bAddNoise = false;
    if (tool == kToolStarField || tool == kToolCluster || tool == kToolNebula || tool == kToolVortex)
        element->SetRotation(rotation);
    return element;
}

using ElementEdgeTest = SunLightTest;

// Copies the pattern picture into the middle of a larger one.
void Embed(const CImageBuffer& small, CImageBuffer& large, int margin)
{
    MakePicture(large, small.Width() + 2 * margin, small.Height() + 2 * margin, 0x102030);
    large.Blit(small, CPixelRect(margin, margin, margin + small.Width(), margin + small.Height()), false, 0, 0);
}

bool SameAsMiddle(const CImageBuffer& small, const CImageBuffer& large, int margin)
{
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            if (small.GetPixel(x, y) != large.GetPixel(x + margin, y + margin))
                return false;
    return true;
}

}  // namespace

TEST_F(ElementEdgeTest, AnElementAcrossAnEdgeIsTheElementOfALargerPictureCut)
{
    constexpr int kMargin = 50;
    // Across the bottom (one with its centre below the picture and an odd
    // sum of rows), the top, the left (centre left of the picture), the
    // right and a corner, in image coordinates of the 80 x 60 picture.
    const CPixelRect rects[] = {{20, 35, 70, 85}, {10, 45, 51, 90}, {10, -25, 60, 20},
                                {-45, 10, 14, 50}, {50, 5, 110, 45}, {-20, 30, 30, 81}};
    for (int tool = kToolStarField; tool < kToolCount; ++tool) {
        for (double rotation : {0.0, 45.0, 90.0}) {
            if (IsPlanet(tool) && rotation != 0.0)
                continue;  // planets do not turn
            for (const CPixelRect& rect : rects) {
                CUndoableImage small, large;
                MakePattern(small.Image(), kWidth, kHeight);
                Embed(small.Image(), large.Image(), kMargin);
                CPixelRect shifted = rect;
                shifted.Offset(kMargin, kMargin);
                ASSERT_NE(PlaceDraggedElement(small, *MakeElement(tool, rotation), rect, 5).result,
                          PlacementResult::kNothing);
                PlaceDraggedElement(large, *MakeElement(tool, rotation), shifted, 5);
                EXPECT_TRUE(SameAsMiddle(small.Image(), large.Image(), kMargin))
                    << ToolName(tool) << " rotated " << rotation << " at " << rect.left << "," << rect.top << ","
                    << rect.right << "," << rect.bottom;
            }
        }
    }
}

TEST_F(ElementEdgeTest, UndoAndEscapeGiveBackEveryPixel)
{
    std::mt19937 random(2024);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const double rotations[] = {0.0, 30.0, 45.0, 90.0, 135.0, -20.0, 200.0};
    for (int tool = kToolStarField; tool < kToolCount; ++tool) {
        const int placements = IsPlanet(tool) ? 6 : 40;
        for (int i = 0; i < placements; ++i) {
            // Rectangles inside, across every edge and corner, and beyond.
            const int w = between(2, 120), h = between(2, 100);
            const int left = between(-w - 10, kWidth + 10), top = between(-h - 10, kHeight + 10);
            const CPixelRect rect(left, top, left + w, top + h);
            std::unique_ptr<CDesignElement> element = CreateToolElement(tool);
            element->SetRotation(rotations[between(0, 6)]);
            const int seed = between(0, 1 << 30);
            // Escape at the n-th pump of the render; 0 lets it finish and undoes it.
            for (int escapeAt : {0, 1, 4}) {
                CUndoableImage picture;
                MakePattern(picture.Image(), kWidth, kHeight);
                CImageBuffer before;
                MakePattern(before, kWidth, kHeight);
                hosts.host.pumps = 0;
                hosts.host.onPump = [&] {
                    if (hosts.host.pumps == escapeAt)
                        g_bCancelRender = true;
                };
                PlacementOutcome out = tool == kToolStarField
                                           ? RenderIntoRect(picture, *element, rect)
                                           : PlaceDraggedElement(picture, *element, rect, seed);
                if (out.result == PlacementResult::kPlaced)
                    picture.Undo();
                EXPECT_EQ(PictureHash(picture.Image()), PictureHash(before))
                    << ToolName(tool) << " rotated " << element->m_dRotation << " at " << rect.left << ","
                    << rect.top << "," << rect.right << "," << rect.bottom << ", escape at pump " << escapeAt;
            }
        }
    }
}

TEST_F(ElementEdgeTest, DefaultClustersAreUndoneWithTheirOutlyingStars)
{
    // The normal distribution's tail and the rims of large stars land
    // outside the rectangle in about half of these placements.
    CImageBuffer black;
    MakePicture(black, 400, 400);
    for (int seed = 0; seed < 40; ++seed) {
        CUndoableImage picture;
        MakePicture(picture.Image(), 400, 400);
        CCluster cluster;
        ASSERT_EQ(PlaceDraggedElement(picture, cluster, {100, 100, 300, 300}, seed * 7919).result,
                  PlacementResult::kPlaced);
        picture.Undo();
        EXPECT_EQ(PictureHash(picture.Image()), PictureHash(black)) << "seed " << seed * 7919;
    }
}

TEST_F(ElementEdgeTest, TheProgressBarFillsWhereverTheRectangleLies)
{
    for (int tool : {kToolNebula, kToolStar, kToolGas, kToolVortex, kToolLensFlare}) {
        for (const CPixelRect& rect : {CPixelRect(10, -40, 60, 30), CPixelRect(10, 30, 60, 100)}) {
            CUndoableImage picture;
            MakePicture(picture.Image(), kWidth, kHeight);
            hosts.host.percents.clear();
            PlaceDraggedElement(picture, *CreateToolElement(tool), rect, 1);
            ASSERT_FALSE(hosts.host.percents.empty());
            EXPECT_EQ(hosts.host.percents.back(), 100) << ToolName(tool);
        }
    }
}

TEST(StarCount, StarsBeyondWhatCanBeSeenAreNotDrawn)
{
    CStarField field;
    struct Case {
        double density;
        CPixelRect rows;
        int count;
    };
    const Case cases[] = {
        {0.2, {0, 0, 100, 100}, 2000},        // the densest field the dialog offers
        {0.02, {0, 0, 640, 480}, 6144},       // the default
        {1e10, {0, 0, 100, 100}, 2000},       // a hand-edited density
        {1e308, {0, 0, 100, 100}, 2000},
        {0.2, {0, 0, 32768, 32768}, 214748364},  // twice the largest picture on each side
        {0.02, {-1000000000, -1000000000, 1000000000, 1000000000}, 214748364},
        {-1.0, {0, 0, 100, 100}, -10000},     // draws nothing
    };
    for (const Case& c : cases) {
        field.m_dDensity = c.density;
        EXPECT_EQ(field.StarCount(c.rows), c.count) << c.density;
    }
}
