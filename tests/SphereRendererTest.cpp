/*
 * Renders planets through OpenGL into picture buffers and checks the pixels, from the grid and
 * light figures up to whole placements. Light settings, the light list, the busy and cancel flags,
 * the random seed and the kept context are shared by the process, so the tests set them before
 * they draw. Many tests hook the host's message pump, which runs between rows, to cancel a render
 * or start a nested one. Exact results are compared by hash within one run; stored pictures are
 * compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "SunLightTest.h"
#include "TestHosts.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "tools/ToolSet.h"
#include "image/GLContext.h"
#include "image/SharedGLContext.h"
#include "image/UndoableImage.h"
#include "planets/EarthElement.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/MoonElement.h"
#include "planets/SphereGrid.h"
#include "planets/SphereRenderer.h"
#include "planets/VenusElement.h"

namespace {

// A picture whose every pixel differs from its neighbours, so any pixel
// that moves or changes shows.
void MakeBackdropPattern(CImageBuffer& image, int w, int h)
{
    image.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A pixel takes three bytes, blue first. The casts wrap at 256, and steps such as 7 to
            // the right and 3 upward in blue keep neighbours different.
            std::uint8_t* p = image.Row(y) + 3 * x;
            p[0] = std::uint8_t(x * 7 + y * 3);
            p[1] = std::uint8_t(x * 5 + y * 11);
            p[2] = std::uint8_t(x + y * 13);
        }
}

// The planet tests: the sun, and placements as the view makes them.
class PlanetTest : public SunLightTest {
protected:
    // Places the planet as the view would, from seed 11.
    PlacementOutcome Place(CPlanetElement& planet, CUndoableImage& picture, const CPixelRect& rect)
    {
        return PlaceDraggedElement(picture, planet, rect, 11);
    }
};

// A target with a context, set up as the preview pane does (clear to black).
struct Target {
    // Members are destroyed in reverse order, so the renderer, which is given a pointer to the
    // image, goes before it.
    CImageBuffer image;
    CSphereRenderer renderer;

    Target(int w, int h, bool clearColor = true, int fov = 45)
    {
        // The order matters: a context can be made only for a picture that has a size, and Setup
        // comes once the context is there.
        image.Create(w, h);
        EXPECT_TRUE(image.CreateGLContext()) << CGLContext::LastError();
        EXPECT_TRUE(renderer.Setup(&image, w, h, fov, clearColor));
    }
};

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const CImageBuffer& image, int x, int y)
{
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x102030 gives 16, 32, 48.
    const std::uint32_t p = image.GetPixel(x, y);
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

}  // namespace

TEST(SphereGrid, FiguresFollowTheLargerSide)
{
    // The sphere spans -1 to 1, so a side of 100 gives a step of 2 / 100 = 0.02 and 101 rows. The
    // last row falls short of 1 by a little, which the narrow tolerance below pins down.
    const CSphereGrid g100 = CSphereGrid::Make(100, 100);
    EXPECT_EQ(g100.m_fStep, 0.02f);
    EXPECT_EQ(g100.m_bodyRows.size(), 101u);
    EXPECT_NEAR(g100.m_bodyRows.back(), 0.9999992f, 2e-7f);
    EXPECT_EQ(g100.m_nProgressTotal, 100);
    // The ring reaches g to either side of radius 1, here from 0.8 to 1.2, and 4 * 0.2 / 0.02
    // gives 40.
    EXPECT_EQ(g100.m_nRingProgress, 40);  // 4 g / f with g = 0.2
    EXPECT_NEAR(g100.m_fInner, 0.8f, 1e-6f);
    EXPECT_NEAR(g100.m_fOuter, 1.2f, 1e-6f);
    EXPECT_EQ(g100.m_ringRows.front(), g100.m_fOuter);
    EXPECT_EQ(g100.m_ringColumns.front(), -g100.m_fOuter);

    const CSphereGrid wide = CSphereGrid::Make(200, 100);
    EXPECT_EQ(wide.m_fStep, 0.01f);
    // Half the step gives twice the intervals: n columns have n - 1 of them, and 2(n - 1) + 1 is
    // 2n - 1.
    EXPECT_EQ(wide.m_bodyColumns.size(), 2 * g100.m_bodyColumns.size() - 1);
    EXPECT_EQ(CSphereGrid::Make(100, 200).m_fStep, 0.01f);
    // The total need not equal the larger side: for 333 it is 332.
    EXPECT_EQ(CSphereGrid::Make(333, 10).m_nProgressTotal, 332);

    // The ring is narrower on a large picture: g is 0.1 here and 0.2 at a side of 100.
    const CSphereGrid g2000 = CSphereGrid::Make(2000, 2000);
    EXPECT_NEAR(g2000.m_fInner, 0.9f, 1e-5f);
    EXPECT_NEAR(g2000.m_fOuter, 1.1f, 1e-5f);
    EXPECT_EQ(CSphereGrid::Make(1, 1).m_bodyRows.size(), 2u);  // -1 and 1
}

TEST(SphereRenderer, SunFollowsTheLightSettings)
{
    // The default sun stands 7 units away in the horizontal plane, and 7 * cos 45 degrees is
    // 4.9497. The last component 0 makes it a directional light in OpenGL.
    CLightSettings s;
    auto p = CSphereRenderer::SunPosition(s);
    EXPECT_NEAR(p[0], -4.9497f, 1e-4f);
    EXPECT_NEAR(p[1], 0.0f, 1e-6f);
    EXPECT_NEAR(p[2], 4.9497f, 1e-4f);
    EXPECT_EQ(p[3], 0.0f);
    EXPECT_EQ(CSphereRenderer::DiffuseFactor(s), 0.5f);
    // The height runs from 25 at elevation 0 through 0 at 50 to -25 at 100, so a smaller setting
    // puts the sun higher.
    s.m_nLightElevation = 0;
    EXPECT_EQ(CSphereRenderer::SunPosition(s)[1], 25.0f);
    s.m_nLightElevation = 100;
    EXPECT_EQ(CSphereRenderer::SunPosition(s)[1], -25.0f);
    CLightSource sun;
    EXPECT_EQ(sun.ScaledDiffuse(0.5f)[1], 0.5f);
}

TEST(GLLightPool, HandsOutTheLowestFreeIndex)
{
    CGLLightPool pool;
    // No light is given back during the loop, so the lowest free index rises by one each time.
    // When the pool is used up it returns null.
    for (int i = 0; i < CGLLightPool::kLightCount; ++i) {
        CGLLight* light = pool.Allocate();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->Index(), i);
    }
    EXPECT_EQ(pool.Allocate(), nullptr);
}

TEST(LightSettings, LoadAndSave)
{
    ScopedTestHosts hosts;
    CLightSettings s;
    // Two entries are stored and two are left out, so the checks cover both a value read and a
    // default kept.
    hosts.settings.WriteProfileInt("Options", "LightOrient", 135);
    hosts.settings.WriteProfileInt("Options", "FOV", 40);
    s.Load();
    EXPECT_EQ(s.m_nLightOrient, 135);
    EXPECT_EQ(s.m_nLightElevation, 50);
    EXPECT_EQ(s.m_nLightInten, 50);
    EXPECT_EQ(s.m_nFOV, 40);
    // An empty store replaces the first one before Save, so what it holds afterwards can only have
    // been written by Save.
    CMemorySettingsStore fresh;
    SetSettingsStore(&fresh);
    s.Save();
    EXPECT_EQ(fresh.GetProfileInt("Options", "LightOrient", 0), 135);
    EXPECT_EQ(fresh.GetProfileInt("Options", "LightInten", 0), 50);
    EXPECT_EQ(fresh.GetProfileString("Options", "FOV", "absent"), "absent");  // only ever read
}

TEST(LightSettings, HandEditedValuesAreBroughtIntoTheirRanges)
{
    // The pointer to member lets one loop check four different fields.
    struct Case {
        const char* entry;
        int CLightSettings::*field;
        int stored, loaded;
    };
    // The limits are 0 to 100 for elevation and intensity, 0 to 359 for orientation and 1 to 179
    // for the field of view. Values on a limit must pass unchanged, and the ends of the int range
    // must not overflow on the way.
    const Case cases[] = {
        {"LightElevation", &CLightSettings::m_nLightElevation, INT_MIN, 0},
        {"LightElevation", &CLightSettings::m_nLightElevation, INT_MAX, 100},
        {"LightElevation", &CLightSettings::m_nLightElevation, 100, 100},
        {"LightOrient", &CLightSettings::m_nLightOrient, -1, 0},
        {"LightOrient", &CLightSettings::m_nLightOrient, 360, 359},
        {"LightOrient", &CLightSettings::m_nLightOrient, 0, 0},
        {"LightInten", &CLightSettings::m_nLightInten, -5, 0},
        {"LightInten", &CLightSettings::m_nLightInten, 101, 100},
        {"LightInten", &CLightSettings::m_nLightInten, 7, 7},
        {"FOV", &CLightSettings::m_nFOV, 0, 1},
        {"FOV", &CLightSettings::m_nFOV, 180, 179},
        {"FOV", &CLightSettings::m_nFOV, INT_MIN, 1},
        {"FOV", &CLightSettings::m_nFOV, 1, 1},
    };
    for (const Case& c : cases) {
        // New hosts for each case keep an entry stored by an earlier one from being loaded here.
        ScopedTestHosts hosts;
        hosts.settings.WriteProfileInt("Options", c.entry, c.stored);
        CLightSettings s;
        s.Load();
        EXPECT_EQ(s.*c.field, c.loaded) << c.entry << " " << c.stored;
        // The sun follows from the loaded values without overflow (the sanitizer build checks).
        for (float v : CSphereRenderer::SunPosition(s))
            EXPECT_TRUE(std::isfinite(v)) << c.entry;
    }
}

TEST(GLTarget, ColourBufferStartsAsThePictureAndComesBackExactly)
{
    CImageBuffer image, before;
    // 37 pixels take 111 bytes, so a transfer that ignored the stride would slant the picture.
    MakeBackdropPattern(image, 37, 23);  // odd width: rows carry padding
    MakeBackdropPattern(before, 37, 23);
    ASSERT_TRUE(image.CreateGLContext()) << CGLContext::LastError();
    CGLContext& gl = *image.GLContext();
    ASSERT_TRUE(gl.BeginDraw(image));
    std::uint8_t bottomLeft[4] = {};
    // OpenGL counts rows from the bottom, as the buffer does. The pixel is read as red, green,
    // blue, alpha, so its blue is at index 2, while the buffer has blue at index 0.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottomLeft);
    EXPECT_EQ(bottomLeft[2], image.Row(0)[0]);  // blue of buffer row 0: no flip
    // The buffer is wiped while the drawing is open, so the matching hash below proves that
    // EndDraw copied the picture back.
    std::memset(image.Pixels(), 0, image.ByteCount());
    gl.EndDraw(image);
    EXPECT_EQ(PictureHash(image), PictureHash(before));

    // The context belongs to one picture of one size: freeing or creating the picture drops it,
    // and it has to be made anew.
    image.Free();
    EXPECT_EQ(image.GLContext(), nullptr);
    EXPECT_FALSE(image.CreateGLContext());  // an empty picture has no context
    image.Create(4, 4);
    EXPECT_TRUE(image.CreateGLContext());
    image.Create(5, 5);  // a new picture drops the old context
    EXPECT_EQ(image.GLContext(), nullptr);
}

TEST(GLTarget, ViewportIsTheCentredSquare)
{
    struct Case {
        int w, h;
        GLint viewport[4];
    };
    // The square has the shorter side, and the longer one is split evenly: (200 - 100) / 2 = 50.
    // For 101 x 100 the integer division leaves an offset of 0.
    for (const Case& c : {Case{200, 100, {50, 0, 100, 100}}, Case{100, 200, {0, 50, 100, 100}},
                          Case{101, 100, {0, 0, 100, 100}}, Case{64, 64, {0, 0, 64, 64}}}) {
        Target t(c.w, c.h);
        // glGetIntegerv answers for the current context, so the target's context must be current
        // during the query and is released right after.
        ASSERT_TRUE(t.image.GLContext()->MakeCurrent());
        GLint v[4];
        glGetIntegerv(GL_VIEWPORT, v);
        t.image.GLContext()->Release();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.viewport[i]) << c.w << "x" << c.h << " [" << i << "]";
    }
}

TEST_F(PlanetTest, LightingIsAmbientPlusDiffuse)
{
    struct Case {
        int orient, elevation, inten;
        Rgb expected;  // at the centre, whose normal faces the viewer
    };
    // A channel is the colour times the light, which may exceed 1. In the last case 0.2 + 0.5 *
    // 0.707 is 0.554, so 200, 100 and 50 give about 110, 55 and 27.
    const Case cases[] = {
        {225, 50, 0, {40, 20, 10}},     // intensity 0: the global ambient 0.2 alone
        {90, 50, 50, {40, 20, 10}},     // light straight behind the planet
        {270, 50, 100, {240, 120, 60}}, // from the viewer at full strength: 0.2 + 1
        {225, 50, 50, {110, 55, 27}},   // 0.2 + 0.5 cos 45 degrees
    };
    for (const Case& c : cases) {
        // Rendering reads these shared settings, so they must be set before the draw.
        g_lightSettings.m_nLightOrient = c.orient;
        g_lightSettings.m_nLightElevation = c.elevation;
        g_lightSettings.m_nLightInten = c.inten;
        CVenusModel venus;
        // Clouds and surface get one colour, so the cloud pattern cannot affect the result and the
        // light alone decides it.
        venus.m_cloudColor.SetRGB(200, 100, 50);
        venus.m_surfaceColor.SetRGB(200, 100, 50);
        Target t(64, 64);
        t.renderer.RenderSphere(venus, CSphereRenderer::Progress::kNone);
        const Rgb p = PixelAt(t.image, 32, 32);
        EXPECT_NEAR(p.r, c.expected.r, 1) << c.orient << "/" << c.inten;
        EXPECT_NEAR(p.g, c.expected.g, 1) << c.orient << "/" << c.inten;
        EXPECT_NEAR(p.b, c.expected.b, 1) << c.orient << "/" << c.inten;
        EXPECT_EQ(t.image.GetPixel(1, 1), 0u);  // outside the disc: the black clear colour
    }
}

TEST_F(PlanetTest, DiscIsCentredAndTheBackdropStaysAroundIt)
{
    struct Case {
        CPixelRect rect;       // image coordinates on a 400 x 160 picture
        int centreX, centreY;  // of the disc, image coordinates
    };
    // A wide rectangle, one reaching left of the picture (the backdrop then
    // starts at the picture's left edge), and one reaching below and one
    // above it: the planet keeps its size, centred in the whole rectangle,
    // and is cut when copied in.
    for (const Case& c : {Case{{50, 20, 350, 140}, 200, 80}, Case{{-100, 20, 200, 140}, 50, 80},
                          Case{{250, 60, 370, 220}, 310, 140}, Case{{50, -60, 170, 60}, 110, 0}}) {
        CUndoableImage picture;
        CImageBuffer before;
        MakeBackdropPattern(picture.Image(), 400, 160);
        MakeBackdropPattern(before, 400, 160);
        CMoonElement moon;
        ASSERT_EQ(Place(moon, picture, c.rect).result, PlacementResult::kPlaced);
        ASSERT_EQ(moon.LastRenderStatus(), CPlanetElement::RenderStatus::kDrawn);
        // Starts inside out, so the first changed pixel sets all four sides. If nothing changes,
        // left stays 400 and right -1, and the assertion after the loop fails.
        CPixelRect changed(400, 160, -1, -1);  // image coordinates, inclusive
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 400; ++x)
                if (picture.Image().GetPixel(x, y) != before.GetPixel(x, y)) {
                    changed.left = std::min(changed.left, x);
                    changed.right = std::max(changed.right, x);
                    changed.top = std::min(changed.top, 159 - y);
                    changed.bottom = std::max(changed.bottom, 159 - y);
                }
        ASSERT_LE(changed.left, changed.right) << "nothing drawn";
        // The right side is inclusive, so one is added before halving: pixels 10 to 19 have their
        // centre at 15.
        EXPECT_NEAR((changed.left + changed.right + 1) / 2.0, c.centreX, 1.0);
        // None of the cases cuts the disc at its left or right, so the changed width is its full
        // diameter even where the top or bottom is cut.
        const int side = std::min(c.rect.Width(), c.rect.Height());
        const int diameter = changed.right - changed.left + 1;
        EXPECT_LT(diameter, side) << "the disc fits the rectangle's shorter side";
        EXPECT_GT(diameter, side * 2 / 3);
        EXPECT_NEAR(changed.top, std::max(0.0, c.centreY - diameter / 2.0), 1.0);
        EXPECT_NEAR(changed.bottom, std::min(159.0, c.centreY + diameter / 2.0), 1.0);
    }
}

TEST_F(PlanetTest, OnlyTheEarthHasARing)
{
    for (bool earth : {true, false}) {
        CUndoableImage picture;
        // The picture starts black, so a pixel other than 0 was drawn.
        picture.Image().Create(100, 100);
        std::unique_ptr<CPlanetElement> planet;
        if (earth)
            planet = std::make_unique<CEarthElement>();
        else
            planet = std::make_unique<CMoonElement>();
        Place(*planet, picture, {0, 0, 100, 100});
        // Radius 1 shows at about 37 pixels, the ring's outer edge 1.2 at 45.
        EXPECT_EQ(picture.Image().GetPixel(50 - 41, 50) != 0, earth);
        // 47 pixels from the centre is beyond the ring's outer edge, and 41 is between the body
        // and that edge. The two samples tell a ring from a larger body.
        EXPECT_EQ(picture.Image().GetPixel(50 - 47, 50), 0u);
        EXPECT_NE(picture.Image().GetPixel(50, 50), 0u);
    }
}

TEST_F(PlanetTest, MemoryFailureShowsTheMessageAndDrawsNothing)
{
    CImageBuffer image;
    MakeBackdropPattern(image, 50, 40);
    const std::uint64_t before = PictureHash(image);
    CVenusElement venus;
    // A missing backdrop and an empty rectangle end the same way: one message each, the status
    // kNoMemory and an untouched picture.
    venus.Render(image, {5, 5, 45, 35}, nullptr, true);  // no backdrop
    auto backdrop = image.CopyRect(*std::make_unique<CPixelRect>(0, 0, 50, 40));
    venus.Render(image, {5, 20, 45, 20}, backdrop.get(), true);  // no height
    ASSERT_EQ(hosts.host.messages.size(), 2u);
    EXPECT_EQ(hosts.host.messages[0], "Insufficent memory to render planet");
    EXPECT_EQ(venus.LastRenderStatus(), CPlanetElement::RenderStatus::kNoMemory);
    EXPECT_EQ(PictureHash(image), before);
}

TEST_F(PlanetTest, NestedRenderAndMissingLightDrawNothing)
{
    // Both targets are cleared to black by their setup, so a nested render that drew anything
    // would show in the inner one.
    Target outer(60, 60), inner(40, 40);
    CMoonModel moon;
    // The pump runs between rows, as a planet preview asking to render would.
    int nestedCalls = 0;
    // The nested call finds the sphere busy and must return without drawing. It must also leave
    // the flag set, since the outer render still relies on it.
    hosts.host.onPump = [&] {
        ++nestedCalls;
        inner.renderer.RenderSphere(moon, CSphereRenderer::Progress::kNone);
        EXPECT_TRUE(g_bSphereBusy);
    };
    // The outer render shows its progress, and the host's pump runs with it.
    outer.renderer.RenderSphere(moon, CSphereRenderer::Progress::kStatusBar);
    EXPECT_GT(nestedCalls, 50);
    EXPECT_FALSE(g_bSphereBusy);
    EXPECT_NE(outer.image.GetPixel(30, 30), 0u);
    CImageBuffer black;
    black.Create(40, 40);
    EXPECT_EQ(PictureHash(inner.image), PictureHash(black));
    // One bar in all: the nested calls ask for no progress and must not open another.
    EXPECT_EQ(hosts.host.shows, 1);
    EXPECT_EQ(hosts.host.percents.back(), 100);

    // Here the flag is set by hand with no render running. The call must not clear a flag that it
    // did not set itself.
    g_bSphereBusy = true;
    hosts.host.onPump = nullptr;
    inner.renderer.RenderSphere(moon, CSphereRenderer::Progress::kNone);
    EXPECT_TRUE(g_bSphereBusy);
    g_bSphereBusy = false;
    EXPECT_EQ(PictureHash(inner.image), PictureHash(black));

    // Without a light nothing may be drawn, and the busy flag must still be free afterwards, or
    // later renders would be refused. This comes last because the list is not refilled.
    g_lightList.clear();
    inner.renderer.RenderSphere(moon, CSphereRenderer::Progress::kNone);
    EXPECT_EQ(PictureHash(inner.image), PictureHash(black));
    EXPECT_FALSE(g_bSphereBusy);
}

namespace {

// The Earth's surface, noting what the render host had seen when the body's
// first row asked for it (rows made on the drawing thread).
class CWatchedEarth : public CPlanetModel {
public:
    explicit CWatchedEarth(const CRecordingRenderHost& host) : m_host(host)
    {
        // The renderer is given this object and not m_earth, so the ring and the rim colour are
        // copied to where it reads them.
        m_nRing = m_earth.m_nRing;
        m_rimColor = m_earth.m_rimColor;
    }
    void ComputeSurface(CSurfacePoint& point) const override { m_earth.ComputeSurface(point); }
    void ComputeSurfaces(CSurfacePoint* points, int count) const override
    {
        // Only the first request is noted. The fields have no lock, so they rely on the test
        // running with a single thread.
        if (m_nPumpsBefore < 0) {
            m_nPumpsBefore = m_host.pumps;
            m_nPercentBefore = m_host.percents.empty() ? -1 : m_host.percents.back();
        }
        m_earth.ComputeSurfaces(points, count);
    }
    void Prepare() override {}
    void LoadDefaults(const std::string&) override {}
    void SaveDefaults(const std::string&) const override {}
    std::unique_ptr<CPlanetModel> Clone() const override { return nullptr; }

    // Mutable because the surface methods are const and still have to note the first call.
    mutable int m_nPumpsBefore = -1;  // -1: the surface was never asked for
    mutable int m_nPercentBefore = -1;

private:
    CEarthModel m_earth;
    const CRecordingRenderHost& m_host;
};

}  // namespace

TEST_F(PlanetTest, TheEarthsRingReportsProgressAndTakesEscapeBeforeTheBody)
{
    // With one thread the surface is made on the drawing thread, so the pump count seen by the
    // model tells how far the drawing had come.
    ScopedThreadCount one("1");
    // The pass with 0 expects a complete render up to 100 percent. The pass with 10 cancels while
    // the ring is still being drawn.
    for (int escapeAt : {0, 10}) {
        // A fresh host resets the counts. The hook is set after the assignment, which would
        // otherwise overwrite it.
        hosts.host = CRecordingRenderHost();
        hosts.host.onPump = [&] {
            if (hosts.host.pumps == escapeAt)
                g_bCancelRender = true;
        };
        CWatchedEarth earth(hosts.host);
        Target t(200, 200, false);
        t.renderer.RenderSphere(earth, CSphereRenderer::Progress::kStatusBar);
        EXPECT_EQ(hosts.host.shows, 1);
        EXPECT_EQ(hosts.host.endsWithBar, 1);
        if (escapeAt == 0) {
            // The ring is about a fifth of the points at this size.
            EXPECT_GT(earth.m_nPumpsBefore, 200);
            EXPECT_GE(earth.m_nPercentBefore, 20);
            EXPECT_EQ(hosts.host.percents.back(), 100);
        } else {
            // The body was never asked for its surface, and the pump did not run again after the
            // cancel.
            EXPECT_EQ(earth.m_nPumpsBefore, -1);
            EXPECT_EQ(hosts.host.pumps, escapeAt);
        }
    }
}

TEST_F(PlanetTest, CancelStopsBetweenRowsAndThePlacementIsUndone)
{
    CImageBuffer image, before;
    MakeBackdropPattern(image, 100, 100);
    MakeBackdropPattern(before, 100, 100);
    int pumps = 0;
    // The comparison is for equality, so the flag is raised once, at the 30th pump.
    hosts.host.onPump = [&] {
        if (++pumps == 30)
            g_bCancelRender = true;
    };
    auto backdrop = image.CopyRect(*std::make_unique<CPixelRect>(0, 0, 100, 100));
    CVenusElement venus;
    // This renders straight into the image with no placement around it, so the part drawn before
    // the cancel stays. The placement further down has to take it back.
    venus.Render(image, {0, 0, 100, 100}, backdrop.get(), true);
    EXPECT_TRUE(g_bCancelRender);
    // Rows are drawn from the bottom of the picture up: the bottom of the
    // disc is there, its top is not.
    EXPECT_NE(image.GetPixel(50, 30), before.GetPixel(50, 30));
    for (int y = 60; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;

    CUndoableImage picture;
    MakeBackdropPattern(picture.Image(), 100, 100);
    // Without this reset the count would be past 30 already and the placement would run to its
    // end.
    pumps = 0;
    EXPECT_EQ(Place(venus, picture, {0, 0, 100, 100}).result, PlacementResult::kCancelled);
    EXPECT_EQ(PictureHash(picture.Image()), PictureHash(before));

    // The flag stays set until the next placement's progress begins: a
    // preview meanwhile draws nothing over its black.
    ASSERT_TRUE(g_bCancelRender);
    Target preview(50, 50);
    // Creating the pattern drops the context that Target made, so context and setup are made
    // again. The setup then clears the pattern to black, and the flag that is still set stops the
    // render from drawing over it.
    MakeBackdropPattern(preview.image, 50, 50);
    ASSERT_TRUE(preview.image.CreateGLContext());
    preview.renderer.Setup(&preview.image, 50, 50, 45, true);
    preview.renderer.RenderSphere(venus.Model(), CSphereRenderer::Progress::kNone);
    CImageBuffer black;
    black.Create(50, 50);
    EXPECT_EQ(PictureHash(preview.image), PictureHash(black));
}

TEST_F(PlanetTest, PictureIsTheSameOnAnyNumberOfThreadsAndWithEitherSubmission)
{
    // The seed is set before the Earth is made, since making it draws random numbers. The same
    // seed gives each run the same clouds, so a difference can only come from threads or
    // submission.
    auto render = [](const char* threads, CSphereRenderer::Submit submit) {
        ScopedThreadCount count(threads);
        SetRandomSeed(8);
        CEarthModel earth;
        Target t(130, 110);
        t.renderer.SetSubmit(submit);
        t.renderer.RenderSphere(earth, CSphereRenderer::Progress::kNone);
        return PictureHash(t.image);
    };
    // One thread with immediate submission is the reference for the other three combinations. The
    // hashes must match exactly, without a tolerance.
    const std::uint64_t sequential = render("1", CSphereRenderer::Submit::kImmediate);
    EXPECT_EQ(render("1", CSphereRenderer::Submit::kVertexArrays), sequential);
    EXPECT_EQ(render("4", CSphereRenderer::Submit::kVertexArrays), sequential);
    EXPECT_EQ(render("3", CSphereRenderer::Submit::kImmediate), sequential);
}

TEST_F(PlanetTest, PlacementsInARowOnTheKeptContextEqualFreshContexts)
{
    struct Case {
        CPixelRect rect;  // on a 240 x 240 picture
        // The kept size is the largest width and the largest height met so far, taken separately.
        // The third rectangle is 200 x 90 and the kept context 130 x 150, so it grows to 200 x
        // 150; the fourth, 90 x 220, makes it 200 x 220.
        int keptWidth, keptHeight;
        bool earth;  // the Earth draws a ring, the Moon does not
    };
    const Case cases[] = {
        {{10, 10, 140, 160}, 130, 150, true},  // made at its size
        {{0, 0, 60, 40}, 130, 150, false},     // smaller: reused
        {{5, 0, 205, 90}, 200, 150, true},     // wider: grown
        {{20, 10, 110, 230}, 200, 220, false}, // taller: grown again
        {{3, 4, 40, 27}, 200, 220, true},
    };
    // The seed and the picture are made anew on each call, so two calls for one case can differ
    // only through the context they draw on.
    auto place = [this](const Case& c) {
        CUndoableImage picture;
        MakeBackdropPattern(picture.Image(), 240, 240);
        SetRandomSeed(4);  // the Earth's cloud distortion is drawn when it is made
        std::unique_ptr<CPlanetElement> planet;
        if (c.earth)
            planet = std::make_unique<CEarthElement>();
        else
            planet = std::make_unique<CMoonElement>();
        EXPECT_EQ(Place(*planet, picture, c.rect).result, PlacementResult::kPlaced);
        return PictureHash(picture.Image());
    };
    std::vector<std::uint64_t> fresh;
    for (const Case& c : cases) {
        CSharedGLContext::FreeKept();  // the lease makes a context of exactly its size
        fresh.push_back(place(c));
    }
    // The second round starts with nothing kept, and from then on the context passes from case to
    // case. Pixels or state left by a larger or different planet would change a hash.
    CSharedGLContext::FreeKept();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(place(cases[i]), fresh[i]) << i;
        int w = 0, h = 0;
        CSharedGLContext::KeptSize(w, h);
        EXPECT_EQ(w, cases[i].keptWidth) << i;
        EXPECT_EQ(h, cases[i].keptHeight) << i;
    }
}

TEST_F(PlanetTest, APlacementFromThePumpOfAnotherLeavesItsContextAlone)
{
    CSharedGLContext::FreeKept();
    CImageBuffer image;
    MakeBackdropPattern(image, 120, 100);
    auto backdrop = image.CopyRect(*std::make_unique<CPixelRect>(0, 0, 120, 100));
    CEarthElement earth;
    // Prepare runs once after the seed is set, and both renders of the Earth use that same
    // prepared surface, so their pictures can be compared exactly.
    SetRandomSeed(3);
    earth.Prepare();
    earth.Render(image, {0, 0, 120, 100}, backdrop.get(), true);
    const std::uint64_t undisturbed = PictureHash(image);

    // A placement of another size started between the rows sets up its own
    // context (and draws nothing, the sphere being busy).
    MakeBackdropPattern(image, 120, 100);
    CImageBuffer other;
    MakeBackdropPattern(other, 60, 50);
    auto otherBackdrop = other.CopyRect(*std::make_unique<CPixelRect>(0, 0, 60, 50));
    CMoonElement moon;
    int nested = 0;
    // The nested placement starts once, at the 20th pump, while the outer one is in the middle of
    // its rows.
    hosts.host.onPump = [&] {
        if (++nested == 20)
            moon.Render(other, {0, 0, 60, 50}, otherBackdrop.get(), true);
    };
    earth.Render(image, {0, 0, 120, 100}, backdrop.get(), true);
    // More than 20 pumps show that the outer render went on after the nested one.
    ASSERT_GT(nested, 20);
    EXPECT_EQ(PictureHash(image), undisturbed);

    // The kept context is free again; one that no lease may keep is not kept.
    const long long side = 2048;
    // The large lease below is one column wider than this limit allows.
    static_assert(side * side == CSharedGLContext::kKeepPixels);
    // The lease is a temporary and ends with the statement. The pointer is kept only to be
    // compared, and finding it again in the next line shows that the context was reused.
    CGLContext* kept = CSharedGLContext(10, 10).Get();
    EXPECT_EQ(CSharedGLContext(120, 100).Get(), kept);
    {
        // The first lease takes the kept context, so the second must get one of its own while the
        // first is held. The large one gets exactly its own size.
        CSharedGLContext held(20, 20), second(20, 20), large(int(side) + 1, int(side));
        EXPECT_EQ(held.Get(), kept);
        ASSERT_NE(second.Get(), nullptr);
        EXPECT_NE(second.Get(), kept);
        ASSERT_NE(large.Get(), nullptr);
        EXPECT_EQ(large.Get()->Width(), int(side) + 1);
    }
    int w = 0, h = 0;
    CSharedGLContext::KeptSize(w, h);
    // The size is unchanged once the three leases have ended: neither the small second context nor
    // the large one has taken the kept one's place.
    EXPECT_EQ(w * h, 120 * 100);
}

namespace {

// Point rasterisation belongs to the OpenGL implementation, so rendered
// planets are compared with a tolerance: few pixels may differ by more than
// a little, and the mean difference stays small.
void ExpectCloseToGolden(const CImageBuffer& image, const std::string& name)
{
    const std::string path = std::string(VASTARIA_TEST_DATA) + "/golden/" + name + ".raw";
    // With this variable set the picture is written as the new golden one and nothing is compared.
    if (std::getenv("VASTARIA_WRITE_GOLDEN")) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.Pixels()),
                                                    std::streamsize(image.ByteCount()));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // The size includes row padding. A file shorter than that fails the read, so a picture of
    // another size does not pass unnoticed.
    std::vector<char> golden(image.ByteCount());
    ASSERT_TRUE(in.read(golden.data(), std::streamsize(golden.size()))) << path;
    int far = 0;
    double total = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = std::size_t(y) * image.Stride() + 3 * x + c;
                // char may be signed, so the golden byte is cast first: 200 would otherwise read
                // as -56.
                const int d = std::abs(int(image.Pixels()[i]) - int(std::uint8_t(golden[i])));
                worst = std::max(worst, d);
                total += d;
            }
            // A pixel is judged by its worst channel, and it counts as far from a difference of 25
            // on.
            far += worst > 24;
        }
    const int pixels = image.Width() * image.Height();
    // For a picture of 120 x 96 this allows 115 of 11520 pixels. The mean below catches a slight
    // shift of the whole picture, which this count would miss.
    EXPECT_LE(far, pixels / 100) << name << ": pixels far from the golden picture";
    EXPECT_LT(total / (3.0 * pixels), 1.5) << name << ": mean difference";
}

}  // namespace

TEST_F(PlanetTest, RenderedPlanetsMatchTheirGoldenPictures)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        std::unique_ptr<CPlanetElement> (*make)();
    };
    const Case cases[] = {
        {"venus", [] { return std::unique_ptr<CPlanetElement>(new CVenusElement); }},
        {"moon", [] { return std::unique_ptr<CPlanetElement>(new CMoonElement); }},
        {"earth", [] { return std::unique_ptr<CPlanetElement>(new CEarthElement); }},
    };
    for (const Case& c : cases) {
        // The seed comes before the planet is made, because making one may already draw random
        // numbers.
        SetRandomSeed(1);
        std::unique_ptr<CPlanetElement> planet = c.make();
        planet->LoadDefaults();
        CUndoableImage picture;
        picture.Image().Create(120, 96);
        // A backdrop other than black makes the comparison cover the surroundings of the disc as
        // well.
        picture.Image().Fill(0x102030);
        Place(*planet, picture, {4, 4, 116, 92});
        ExpectCloseToGolden(picture.Image(), c.name);
    }
}

TEST(PlanetElements, AreTheToolsEightToTenWithTheirSections)
{
    ScopedTestHosts hosts;
    struct Case {
        int tool;
        const char* section;
        int ring, bump;
    };
    for (const Case& c : {Case{kToolVenus, "Venus", 0, 0}, Case{kToolMoon, "Moon", 0, 2}, Case{kToolEarth, "Earth", 1, 3}}) {
        // The entry is stored for the Moon alone. Its 2 must be loaded there, while Venus and
        // Earth keep their own 0 and 3, which shows that each reads its own section.
        hosts.settings.WriteProfileInt("Moon", "BumpMap", 2);
        std::unique_ptr<CDesignElement> element = CreateToolElement(c.tool);
        auto* planet = dynamic_cast<CPlanetElement*>(element.get());
        ASSERT_NE(planet, nullptr) << c.section;
        EXPECT_EQ(planet->SectionName(), c.section);
        EXPECT_EQ(planet->CursorId(), 32512);
        EXPECT_TRUE(planet->ClearsSelection());
        planet->LoadDefaults();
        EXPECT_EQ(planet->Model().m_nRing, c.ring);
        EXPECT_EQ(planet->Model().m_nBumpMode, c.bump);
        planet->SaveDefaults();
        // The fallback text comes back only when the entry is missing, so this shows that
        // SaveDefaults wrote under the planet's own section.
        EXPECT_NE(hosts.settings.GetProfileString(c.section, "Fractal", "absent"), "absent");
    }
}
