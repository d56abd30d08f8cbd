/*
 * Checks that pixel rectangles put their corners in order and that intersection, union, inflating
 * and offsetting give exact edges, with an empty operand or result treated as no area.
 */
#include <gtest/gtest.h>

#include "image/PixelRect.h"

TEST(PixelRect, NormalisesFromCorners)
{
    EXPECT_EQ(CPixelRect(CPixelPoint{60, 40}, CPixelPoint{10, 10}), CPixelRect(10, 10, 60, 40));
    CPixelRect r(5, 9, 1, 2);
    r.Normalize();
    EXPECT_EQ(r, CPixelRect(1, 2, 5, 9));
}

TEST(PixelRect, IntersectAndUnionTreatEmptyRectanglesAsNothing)
{
    CPixelRect r;
    EXPECT_TRUE(r.Intersect({0, 0, 10, 10}, {5, 5, 20, 20}));
    EXPECT_EQ(r, CPixelRect(5, 5, 10, 10));
    EXPECT_FALSE(r.Intersect({0, 0, 10, 10}, {10, 0, 20, 10}));  // touching edges share no pixel
    EXPECT_EQ(r, CPixelRect());

    EXPECT_TRUE(r.Union({0, 0, 10, 10}, {20, 5, 30, 30}));
    EXPECT_EQ(r, CPixelRect(0, 0, 30, 30));
    EXPECT_TRUE(r.Union({3, 3, 3, 9}, {20, 5, 30, 30}));  // empty first operand ignored
    EXPECT_EQ(r, CPixelRect(20, 5, 30, 30));
    EXPECT_FALSE(r.Union({3, 3, 3, 9}, {1, 1, 0, 0}));
    EXPECT_EQ(r, CPixelRect());

    // Inflating by 1 and 2 gives (-1, -2, 5, 6), since both sides move outwards; the offset then
    // adds 10 to left and right.
    r = CPixelRect(0, 0, 4, 4);
    r.Inflate(1, 2);
    r.Offset(10, 0);
    EXPECT_EQ(r, CPixelRect(9, -2, 15, 6));
}
