#include <gtest/gtest.h>

#include "TestHosts.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "elements/StarField.h"
#include "image/UndoableImage.h"

TEST(Placement, ADragRendersSavesTheBoundsAndReportsTheChange)
{
    ScopedTestHosts hosts;
    CStar star;
    star.m_dRotation = 90;  // a star has no rotation of its own, but the bounds follow it
    CUndoableImage picture;
    MakePicture(picture.Image(), 200, 100);
    PlacementOutcome out = PlaceDraggedElement(picture, star, {-20, 10, 60, 50}, 0);
    EXPECT_EQ(out.result, PlacementResult::kPlaced);
    EXPECT_EQ(out.changed, CPixelRect(-21, -11, 61, 71));
    ASSERT_TRUE(picture.CanUndo());
    EXPECT_EQ(picture.UndoImage()->Width(), 60);  // only the part inside the picture
    EXPECT_EQ(picture.UndoImage()->Height(), 70);
    EXPECT_EQ(hosts.host.endsWithBar, 1);
}

TEST(Placement, NothingHappensForEmptyOrMissingRectangles)
{
    ScopedTestHosts hosts;
    CStar star;
    CUndoableImage picture;
    MakePicture(picture.Image(), 50, 50, 0x123456);
    for (CPixelRect r : {CPixelRect(10, 10, 10, 40), CPixelRect(10, 10, 40, 10), CPixelRect(60, 0, 90, 30),
                         CPixelRect(-40, -40, 0, 0)}) {
        PlacementOutcome out = PlaceDraggedElement(picture, star, r, 0);
        EXPECT_EQ(out.result, PlacementResult::kNothing);
    }
    EXPECT_FALSE(picture.CanUndo());
    EXPECT_EQ(hosts.host.shows, 0);
}

TEST(Placement, ACancelledRenderLeavesThePictureAsItWas)
{
    ScopedTestHosts hosts;
    CStar star;
    CUndoableImage picture;
    MakePicture(picture.Image(), 80, 80, 0x203040);
    const std::uint64_t before = PictureHash(picture.Image());
    // On many threads the rows may all be done by the first pump, the only
    // one that is sure to come.
    hosts.host.onPump = [&] {
        if (hosts.host.pumps == 1)
            g_bCancelRender = true;  // Escape pressed during the render
    };
    PlacementOutcome out = PlaceDraggedElement(picture, star, {0, 0, 80, 80}, 0);
    EXPECT_EQ(out.result, PlacementResult::kCancelled);
    EXPECT_EQ(PictureHash(picture.Image()), before);
    EXPECT_FALSE(picture.CanUndo());  // the undo copy went into the restore

    // The next render with progress clears the flag and runs to completion.
    hosts.host.onPump = nullptr;
    EXPECT_EQ(PlaceDraggedElement(picture, star, {0, 0, 80, 80}, 0).result, PlacementResult::kPlaced);
}

TEST(Placement, TheStarFieldClickContinuesTheSequenceWithoutSeeding)
{
    ScopedTestHosts hosts;
    CStarField field;
    CUndoableImage picture;
    MakePicture(picture.Image(), 60, 60);
    SetRandomSeed(77);
    PlacementOutcome out = RenderIntoRect(picture, field, {10, 10, 50, 50});
    EXPECT_EQ(out.result, PlacementResult::kPlaced);
    EXPECT_EQ(out.changed, CPixelRect(8, 8, 52, 52));
    EXPECT_TRUE(picture.CanUndo());
    std::int32_t after = GetRandomSeed();
    SetRandomSeed(77);
    CImageBuffer direct;
    MakePicture(direct, 60, 60);
    field.Render(direct, {10, 10, 50, 50}, nullptr, false);
    EXPECT_EQ(GetRandomSeed(), after);
    EXPECT_EQ(PictureHash(direct), PictureHash(picture.Image()));
}
