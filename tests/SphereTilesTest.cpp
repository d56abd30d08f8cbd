// Planets larger than a tile are drawn tile by tile; wherever the whole
// rectangle also fits one framebuffer, the tiles give the whole render's
// picture to the byte. A small tile side stands in for the real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "SunLightTest.h"
#include "TestHosts.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "image/UndoableImage.h"
#include "planets/EarthElement.h"
#include "planets/MoonElement.h"
#include "planets/SphereTiles.h"
#include "planets/VenusElement.h"

namespace {

struct ScopedTileSide {
    explicit ScopedTileSide(int side) { CSphereTiles::SetTileSideForTests(side); }
    ~ScopedTileSide() { CSphereTiles::SetTileSideForTests(0); }
};

std::unique_ptr<CPlanetElement> MakePlanet(int kind)
{
    if (kind == 0)
        return std::make_unique<CVenusElement>();
    if (kind == 1)
        return std::make_unique<CMoonElement>();
    return std::make_unique<CEarthElement>();
}

class SphereTilesTest : public SunLightTest {
protected:
    // The picture after placing planet `kind` at rect on a w x h picture
    // with a pattern, drawn with tiles of `side` (0: the real side).
    std::uint64_t Place(int kind, int w, int h, const CPixelRect& rect, int side)
    {
        ScopedTileSide tiles(side);
        CUndoableImage picture;
        picture.Image().Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = picture.Image().Row(y) + 3 * x;
                p[0] = std::uint8_t(x * 7 + y * 3), p[1] = std::uint8_t(x * 5 + y * 11), p[2] = std::uint8_t(x + y);
            }
        SetRandomSeed(4);  // the Earth draws its cloud distortion when it is made
        const std::unique_ptr<CPlanetElement> planet = MakePlanet(kind);
        planet->SetBuiltinDefaults();
        EXPECT_EQ(PlaceDraggedElement(picture, *planet, rect, 5).result, PlacementResult::kPlaced);
        EXPECT_EQ(planet->LastRenderStatus(), CPlanetElement::RenderStatus::kDrawn);
        return PictureHash(picture.Image());
    }
};

}  // namespace

TEST_F(SphereTilesTest, TilesGiveTheWholeRendersPicture)
{
    constexpr int kSide = 16, kWhole = 2 * kSide;  // drawn whole up to two tiles a side
    struct Case {
        int w, h;         // the picture
        CPixelRect rect;  // the planet, image coordinates
    };
    const Case cases[] = {
        {80, 80, {5, 7, 5 + kWhole - 1, 7 + kWhole - 1}},         // drawn whole, as ever
        {80, 80, {3, 2, 3 + kWhole, 2 + kWhole}},
        {80, 80, {1, 4, 2 + kWhole, 5 + kWhole}},                 // a pixel more: three tiles a side
        {90, 90, {3, 5, 3 + 2 * kWhole + 7, 5 + 2 * kWhole + 9}}, // odd parts of tiles
        {150, 100, {-37, -21, 130, 120}},                         // beyond every edge
        {60, 200, {-3, 11, 50, 190}},                             // tall, left of the picture
        {120, 90, {17, 30, 300, 211}},                            // mostly beyond the right and bottom
    };
    for (int kind = 0; kind < 3; ++kind)
        for (const Case& c : cases) {
            const std::uint64_t whole = Place(kind, c.w, c.h, c.rect, 2048);
            EXPECT_EQ(Place(kind, c.w, c.h, c.rect, kSide), whole)
                << "planet " << kind << " at " << c.rect.left << "," << c.rect.top << " " << c.rect.Width() << "x"
                << c.rect.Height();
        }
}

// OpenGL places points in single precision: at large positions a tile
// shifted to small ones would round them otherwise and move some by a pixel.
// The Earth draws both passes, the ring's points and the body's.
TEST_F(SphereTilesTest, TilesOfALargePlanetPlaceEveryPointAsTheWholeDoes)
{
    const CPixelRect rect(-300, 40, 1900, 2040);
    EXPECT_EQ(Place(2, 1700, 2000, rect, 256), Place(2, 1700, 2000, rect, 2048));
}

// The rows of all tiles count on one bar from 0 to 100; Escape stops the
// tiles where it is pressed, and the placement is undone.
TEST_F(SphereTilesTest, TilesShareOneProgressBarAndEscapeUndoesThem)
{
    ScopedTileSide tiles(16);
    CUndoableImage picture;
    picture.Image().Create(100, 100);
    picture.Image().Fill(0x102030);
    const std::uint64_t before = PictureHash(picture.Image());
    CMoonElement moon;
    ASSERT_EQ(PlaceDraggedElement(picture, moon, {0, 0, 100, 100}, 5).result, PlacementResult::kPlaced);
    EXPECT_EQ(hosts.host.shows, 1);
    EXPECT_EQ(hosts.host.ends, 1);
    ASSERT_FALSE(hosts.host.percents.empty());
    EXPECT_TRUE(std::is_sorted(hosts.host.percents.begin(), hosts.host.percents.end()));
    EXPECT_EQ(hosts.host.percents.back(), 100);

    picture.Undo();
    hosts.host = CRecordingRenderHost();
    hosts.host.onPump = [&] {
        if (hosts.host.pumps == 40)
            g_bCancelRender = true;
    };
    EXPECT_EQ(PlaceDraggedElement(picture, moon, {0, 0, 100, 100}, 5).result, PlacementResult::kCancelled);
    EXPECT_EQ(PictureHash(picture.Image()), before);
    EXPECT_LT(hosts.host.pumps, 45) << "the tiles after Escape were drawn";
    EXPECT_LT(hosts.host.percents.back(), 50);
}
