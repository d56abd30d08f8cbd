/*
 * Checks how design elements behave without a real drawing surface or settings store: the bounds
 * they report when rotated, the outline they draw, their per-tool properties and their saved
 * defaults. Outlines go to a painter that records each call as text, so geometry and call order
 * are compared together. The defaults tests first create ScopedTestHosts, whose settings the
 * elements then load from and save to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestHosts.h"
#include "elements/Cluster.h"
#include "elements/OutlinePainter.h"
#include "elements/Star.h"
#include "elements/StarField.h"
#include "tools/ToolSet.h"

namespace {

class CRecordingPainter : public COutlinePainter {
public:
    int style = kSolid;
    std::vector<std::string> calls;

    int SelectPenStyle(int s) override
    {
        calls.push_back("pen " + std::to_string(s));
        // After the swap, style holds the new pen and s the previous one, which is returned so
        // that the caller can put it back. The traces end in "pen 0" for that reason.
        std::swap(style, s);
        return s;
    }
    void Rectangle(const CPixelRect& r) override { calls.push_back("rect " + Text(r)); }
    void Ellipse(const CPixelRect& r) override { calls.push_back("ellipse " + Text(r)); }
    void Line(CPixelPoint a, CPixelPoint b) override
    {
        calls.push_back("line " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) +
                        "," + std::to_string(b.y));
    }
    static std::string Text(const CPixelRect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
};

}  // namespace

TEST(DesignElement, GetBoundsGrowsByTheRotation)
{
    CStar element;  // a plain element with a rotation field
    struct Case {
        double degrees;
        CPixelRect bounds;
    };
    // The result covers both the upright and the turned rectangle around the centre 50,25. At 90
    // degrees the height grows to 100 while the width stays 100. At 30 degrees the half width is
    // 50 * 0.866 + 25 * 0.5 = 55.8, giving -5.8 to 105.8, and the half height is 46.65, giving
    // -21.65 to 71.65; fractions are cut toward zero.
    for (Case c : {Case{0.0, {0, 0, 100, 50}}, Case{-0.0, {0, 0, 100, 50}}, Case{90.0, {0, -25, 100, 75}},
                   Case{30.0, {-5, -21, 105, 71}}}) {
        element.SetRotation(c.degrees);
        CPixelRect r(0, 0, 100, 50);
        element.GetBounds(r);
        EXPECT_EQ(r, c.bounds) << c.degrees;
    }
}

TEST(DesignElement, EllipticalOutlinesDrawTheRotatedCross)
{
    struct Case {
        double degrees;
        std::vector<std::string> calls;
    };
    // The ellipse call is the same at both angles; the cross alone shows the rotation. Around the
    // centre 60,45 the half axes are 50 and 25. At 90 degrees the long axis starts at 60,-5, above
    // the centre, so positive angles turn counterclockwise on screen.
    for (const Case& c :
         {Case{0.0, {"ellipse 10,20,110,70", "pen 1", "line 110,45 10,45", "line 60,70 60,20", "pen 0"}},
          Case{90.0, {"ellipse 10,20,110,70", "pen 1", "line 60,-5 60,95", "line 85,45 35,45", "pen 0"}}}) {
        CCluster cluster;
        cluster.SetRotation(c.degrees);
        CRecordingPainter painter;
        cluster.DrawOutline(painter, {10, 20, 110, 70});
        EXPECT_EQ(painter.calls, c.calls) << c.degrees;
    }
    CRecordingPainter painter;
    // A star field draws a bare rectangle, with no cross and no pen change.
    CStarField().DrawOutline(painter, {1, 2, 3, 4});
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"rect 1,2,3,4"}));
    // The other elliptical elements draw the same ellipse and cross.
    const std::vector<std::string> upright = {"ellipse 10,20,110,70", "pen 1", "line 110,45 10,45",
                                              "line 60,70 60,20", "pen 0"};
    for (int tool : {kToolNebula, kToolGas, kToolVortex, kToolLensFlare}) {
        auto element = CreateToolElement(tool);
        // Set explicitly so that the shared trace doesn't depend on the rotation each element
        // starts with.
        element->SetRotation(0.0);
        CRecordingPainter cross;
        element->DrawOutline(cross, {10, 20, 110, 70});
        EXPECT_EQ(cross.calls, upright) << tool;
    }
}

TEST(DesignElement, ToolsCarryTheirCursorsSectionsAndSelectionRule)
{
    struct Case {
        int tool, cursor, pen;
        bool clears;
        const char* section;
    };
    // The star field is the one tool here that leaves the selection alone, and the select tool the
    // one with outline pen 1 and no settings section. The section text is part of the stored keys,
    // so changing it, even the space in "Lens Flare", would orphan saved defaults.
    for (Case c : {Case{kToolSelect, 135, 1, true, ""}, Case{kToolStarField, 131, 0, false, "StarField"},
                   Case{kToolCluster, 133, 0, true, "Cluster"}, Case{kToolStar, 136, 0, true, "Star"},
                   Case{kToolNebula, 134, 0, true, "Nebula"}, Case{kToolGas, 146, 0, true, "Gas"},
                   Case{kToolVortex, 147, 0, true, "Vortex"}, Case{kToolLensFlare, 157, 0, true, "Lens Flare"}}) {
        auto e = CreateToolElement(c.tool);
        ASSERT_TRUE(e) << c.tool;
        EXPECT_EQ(e->CursorId(), c.cursor) << c.tool;
        EXPECT_EQ(e->OutlinePenStyle(), c.pen) << c.tool;
        EXPECT_EQ(e->ClearsSelection(), c.clears) << c.tool;
        EXPECT_EQ(e->SectionName(), c.section) << c.tool;
        EXPECT_EQ(ToolFromName(ToolName(c.tool)), c.tool);
    }
    EXPECT_EQ(ToolFromName("comet"), -1);
}

TEST(DesignElement, StarFieldAndClusterDefaults)
{
    ScopedTestHosts hosts;
    CStarField field;
    CCluster cluster;
    // 12632256 is 0xC0C0C0, a grey with equal bytes, so it reads the same in either byte order. It
    // is checked before loading, so it comes from construction.
    EXPECT_EQ(cluster.m_crColor, 12632256u);
    field.LoadDefaults();
    cluster.LoadDefaults();
    EXPECT_EQ(field.m_dDensity, 0.02);
    EXPECT_EQ(field.m_dBrightness, 0.5);
    EXPECT_EQ(field.m_dLargeStars, 0.05);
    EXPECT_EQ(cluster.m_dDensity, 0.1);
    EXPECT_EQ(cluster.m_dBrightness, 0.4);
    EXPECT_EQ(cluster.m_dLargeStars, 0.08);

    cluster.m_dRotation = 45;
    cluster.m_crColor = 255;
    cluster.SaveDefaults();
    using Log = std::vector<std::pair<std::string, std::string>>;
    // Reals are stored as text with six decimals and the colour as a whole number. The comparison
    // covers order and count too, so an extra or reordered write fails.
    EXPECT_EQ(hosts.settings.WriteLog(), (Log{{"Cluster/Density", "0.100000"},
                                              {"Cluster/Brightness", "0.400000"},
                                              {"Cluster/LargeStars", "0.080000"},
                                              {"Cluster/Rotation", "45.000000"},
                                              {"Cluster/Color", "255"}}));
    // Built-in defaults: the cluster keeps its colour, the star field its rotation.
    cluster.SetBuiltinDefaults();
    EXPECT_EQ(cluster.m_crColor, 255u);
    EXPECT_EQ(cluster.m_dRotation, 0.0);
    // The reverse of the cluster: the colour returns to its default while the rotation of 10
    // survives.
    field.m_dRotation = 10;
    field.m_crColor = 1;
    field.SetBuiltinDefaults();
    EXPECT_EQ(field.m_dRotation, 10.0);
    EXPECT_EQ(field.m_crColor, 12632256u);
}

TEST(DesignElement, StarDefaultsRoundTripThroughTheStore)
{
    ScopedTestHosts hosts;
    hosts.settings.WriteProfileString("Star", "Dropoff", "2.5");
    // Text that isn't a number loads as 0.0 and does not fall back to the built-in radius of 0.2.
    hosts.settings.WriteProfileString("Star", "Radius", "not a number");
    hosts.settings.WriteProfileInt("Star", "TransparentInterior", 1);
    CStar star;
    star.LoadDefaults();
    EXPECT_EQ(star.m_dDropoff, 2.5);
    EXPECT_EQ(star.m_dRadius, 0.0);
    // Neither colour was stored, so these are the fallbacks: 0xFFFFFF and 0xFFFF80.
    EXPECT_EQ(star.m_crColorHigh, 16777215u);
    EXPECT_EQ(star.m_crColorLow, 16777088u);
    EXPECT_TRUE(star.m_bTransparentInterior);
    star.SaveDefaults();
    // A fresh object makes sure the values come from the store and not from memory.
    CStar again;
    again.LoadDefaults();
    EXPECT_EQ(again.m_dDropoff, 2.5);
    EXPECT_TRUE(again.m_bTransparentInterior);
    again.SetBuiltinDefaults();
    EXPECT_EQ(again.m_dDropoff, 1.0);
    EXPECT_EQ(again.m_dRadius, 0.2);
    EXPECT_FALSE(again.m_bTransparentInterior);
}
