/*
 * Checks the surfaces that the planet models compute: the colour at a point, the bent normal, and
 * the random draws behind both. Shading tests give a noise a chosen offset and sample where the
 * noise adds nothing else, so the expected colours can be worked out by hand. The random generator
 * is one shared state, so tests that depend on it seed it right before the step they check.
 * Settings tests go through the store of the test hosts, which has to be in place before a model
 * loads or saves. Hashes over a grid of points pin down whole surfaces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "TestHosts.h"
#include "elements/Random.h"
#include "host/SettingsStore.h"
#include "planets/ColorSpline.h"
#include "planets/EarthModel.h"
#include "planets/MoonModel.h"
#include "planets/Spline.h"
#include "planets/VenusModel.h"

namespace {

// At the origin every octave of a fractal noise samples a lattice point,
// where gradient noise is 0, so the value is the noise's offset.
CSurfacePoint Origin()
{
    return CSurfacePoint();
}

// Sets only the position. A test that calls PerturbNormal directly has to give the point a normal
// first.
CSurfacePoint At(float x, float y, float z)
{
    CSurfacePoint p;
    p.m_position[0] = x, p.m_position[1] = y, p.m_position[2] = z;
    return p;
}

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Lets a failed comparison print the three components.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb ColorOf(const CSurfacePoint& p)
{
    return {p.m_color.Red(), p.m_color.Green(), p.m_color.Blue()};
}

// Here red is the lowest byte, while Packed() has it highest: red 32, green 64, blue 128 is
// 0x804020 here and 0x204080 there.
Rgb ColorRefRgb(std::uint32_t c)
{
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

// The generator state after n draws from seed.
std::int32_t StateAfter(std::int32_t seed, int n)
{
    // Reseeds the shared generator and leaves it n draws further on, so the caller's earlier state
    // is lost.
    SetRandomSeed(seed);
    for (int i = 0; i < n; ++i)
        NextRandom();
    return GetRandomSeed();
}

// FNV-1a over the colours and normal bits of a grid of sphere points: a
// golden value for a prepared model's surface.
std::uint64_t SurfaceHash(const CPlanetModel& model)
{
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    for (int j = -8; j <= 8; ++j)
        for (int i = -8; i <= 8; ++i) {
            // Dividing by 8.5 keeps the outermost grid lines inside the rim, at 8 / 8.5 = 0.94.
            // Corner points with x² + y² above 1 are off the disc and skipped; the others are
            // lifted to the front half of the unit sphere.
            const float x = i / 8.5f, y = j / 8.5f;
            const double w = double(x) * x + double(y) * y;
            if (w > 1.0)
                continue;
            CSurfacePoint p = At(x, y, float(std::sqrt(1.0 - w)));
            model.ComputeSurface(p);
            const std::uint32_t c = p.m_color.Packed();
            // The colour and normal are hashed as raw bytes, so even a change in the last bit of a
            // normal gives another hash.
            add(&c, sizeof c);
            add(p.m_normal, sizeof p.m_normal);
        }
    return h;
}

}  // namespace

// ---- PerturbNormal ----

// For the point (0, 0, 1) the tangent-plane point is (1, 1, 1) / sqrt(3), so
// the normal's x is d / sqrt(3) for the displacement d.
TEST(PerturbNormal, DisplacementFollowsTheBumpMode)
{
    struct Case {
        int mode;
        float height;
        double d;
    };
    // Mode 3 is the straight ramp (height + 1) / 2. Mode 1 follows a curve that reaches only 0.5
    // and passes 0.25 at height 0. Mode 2 swings between 0.5 and -0.5 and is back at 0.5 for both
    // -1 and 0. Modes 0 and 7 displace nothing.
    const Case cases[] = {
        {1, -1.0f, 0.0},  {1, 0.0f, 0.25}, {1, 1.0f, 0.5},  {1, -0.5f, 0.25 * std::pow(0.5, 5.346439344671015)},
        {2, -1.0f, 0.5},  {2, -0.5f, -0.5}, {2, 0.0f, 0.5}, {3, -1.0f, 0.0},
        {3, 0.0f, 0.5},   {3, 1.0f, 1.0},   {0, 1.0f, 0.0}, {7, 1.0f, 0.0},
    };
    for (const Case& c : cases) {
        CVenusModel model;
        model.m_nBumpMode = c.mode;
        CSurfacePoint p = At(0.0f, 0.0f, 1.0f);
        p.SetNormalToPosition();
        model.PerturbNormal(p, c.height);
        const double t = 1.0 / std::sqrt(3.0);
        // The normal moves from (0, 0, 1) towards (t, t, t) by the share d and is not normalised
        // again: d = 0.5 gives x = 0.289 and z = 0.789, a vector shorter than 1.
        EXPECT_NEAR(p.m_normal[0], c.d * t, 2e-6) << "mode " << c.mode << " height " << c.height;
        EXPECT_NEAR(p.m_normal[2], 1.0 + c.d * (t - 1.0), 2e-6) << "mode " << c.mode << " height " << c.height;
    }
}

TEST(PerturbNormal, RampAtFullHeightGivesTheTangentPlanePoint)
{
    struct Case {
        float x, y, z;
        float tx, ty, tz;  // the tangent-plane point before normalising
    };
    // The point sought lies on the plane p · q = 1. With x and y set to 1, z is (1 - x - y) / z of
    // the position. Where that z is 0, y is solved for instead, as in (1 - 0) / 0.5 = 2, and where
    // y is 0 too, x becomes 1 / 0.8 = 1.25. The origin has no such plane and gives (1, 1, 1).
    const Case cases[] = {
        {0.6f, 0.0f, 0.8f, 1.0f, 1.0f, (1.0f - 0.6f) / 0.8f},
        {0.0f, 0.5f, 0.0f, 1.0f, 2.0f, 1.0f},    // a pole: (1, 1/y, 1)
        {0.0f, -1.0f, 0.0f, 1.0f, -1.0f, 1.0f},  // the other pole
        {0.8f, 0.0f, 0.0f, 1.25f, 1.0f, 1.0f},   // on the rim, y = z = 0
        {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        CMoonModel model;
        model.m_nBumpMode = CPlanetModel::kBumpRamp;
        CSurfacePoint p = At(c.x, c.y, c.z);
        p.SetNormalToPosition();
        model.PerturbNormal(p, 1.0f);
        // At displacement 1 nothing of the original normal is left, so the result is this point
        // scaled to length 1.
        const float len = std::sqrt(c.tx * c.tx + c.ty * c.ty + c.tz * c.tz);
        EXPECT_NEAR(p.m_normal[0], c.tx / len, 1e-6f);
        EXPECT_NEAR(p.m_normal[1], c.ty / len, 1e-6f);
        EXPECT_NEAR(p.m_normal[2], c.tz / len, 1e-6f);
    }
}

// ---- Venus ----

TEST(VenusModel, BlendsFromCloudToSurfaceByTheNoise)
{
    struct Case {
        double offset;
        Rgb expected;
    };
    // 0.5: 255 + trunc((191 - 255) * 0.5) and so on, truncating -127.5 to -127.
    for (const Case& c : {Case{0.5, {223, 159, 128}}, Case{1.3, {191, 63, 0}}, Case{-0.2, {255, 255, 255}}}) {
        // The noise is held to 0 to 1: 1.3 gives the plain surface colour (191, 63, 0), and -0.2
        // plain white cloud. For green at 0.5 the blend is 255 - 96 = 159.
        CVenusModel venus;
        venus.m_surfaceNoise.Init(0.5, 2.0, 8.0, c.offset);
        for (int coriolis : {0, 1}) {
            venus.m_bCoriolis = coriolis;
            CSurfacePoint p = Origin();
            venus.ComputeSurface(p);
            EXPECT_EQ(ColorOf(p), c.expected) << "offset " << c.offset;
        }
    }
}

TEST(VenusModel, CoriolisTurnsAQuarterAtHeightAQuarter)
{
    // With Coriolis a point at y = 0.25 samples (1 - y, x + 1, z); without
    // it, the point (-y, x, z - 1) samples the same place.
    CVenusModel twisted, plain;
    // Both models are prepared from the same seed, so they share one lattice and only the twist
    // can tell them apart.
    SetRandomSeed(3);
    twisted.Prepare();
    SetRandomSeed(3);
    plain.Prepare();
    plain.m_bCoriolis = 0;
    int differentAtEquator = 0;
    for (float x : {-0.6f, -0.2f, 0.1f, 0.5f})
        for (float z : {0.2f, 0.5f, 0.75f}) {
            // b need not lie on the unit sphere, because the colour depends only on where the
            // noise is sampled.
            CSurfacePoint a = At(x, 0.25f, z), b = At(-0.25f, x, z - 1.0f);
            twisted.ComputeSurface(a);
            plain.ComputeSurface(b);
            EXPECT_EQ(ColorOf(a), ColorOf(b)) << x << "," << z;
            CSurfacePoint e1 = At(x, 0.0f, z), e2 = At(x, 0.0f, z);
            twisted.ComputeSurface(e1);
            plain.ComputeSurface(e2);
            differentAtEquator += !(ColorOf(e1) == ColorOf(e2));
            EXPECT_EQ(e1.m_normal[2], z);  // the normal is the position
        }
    // More than half of the twelve equator points must differ, which shows that the twist acts
    // there as well. A few may agree, since the blend is held to 0 to 1 and colours are whole
    // numbers.
    EXPECT_GT(differentAtEquator, 6);
}

TEST(VenusModel, SettingsAndDefaults)
{
    ScopedTestHosts hosts;
    CVenusModel venus;
    EXPECT_EQ(venus.m_nRing, 0);
    EXPECT_EQ(ColorOf(At(0, 0, 0)), (Rgb{0, 0, 0}));
    EXPECT_EQ(venus.m_rimColor.Packed(), 0x3F3F3Fu);
    // A fractal dimension of 0 damps no octave, so the nine weights below are all 1. They also
    // show that LoadDefaults rebuilds the noise after reading the settings.
    hosts.settings.WriteProfileString("Venus", "Fractal", "0.0");
    hosts.settings.WriteProfileInt("Venus", "CloudColor", 0x00804020);  // red 32, green 64, blue 128
    venus.LoadDefaults("Venus");
    for (double w : venus.m_surfaceNoise.Weights())
        EXPECT_EQ(w, 1.0);
    EXPECT_EQ(venus.m_surfaceNoise.Weights().size(), 9u);
    // 32, 64 and 128 divided by 4 are 8, 16 and 32, with red now in the highest byte.
    EXPECT_EQ(venus.m_rimColor.Packed(), 0x081020u);  // a quarter of the cloud colour
    EXPECT_EQ(venus.m_bCoriolis, 1);
    venus.SaveDefaults("Venus");
    EXPECT_EQ(hosts.settings.GetProfileString("Venus", "Fractal", ""), "0.000000");
    // The store has no surface colour, so the default is saved: 16319 is 0x3FBF, which is red 191,
    // green 63 and blue 0.
    EXPECT_EQ(hosts.settings.GetProfileInt("Venus", "SurfaceColor", 0), 16319);
    EXPECT_EQ(hosts.settings.GetProfileInt("Venus", "CloudColor", 0), 0x00804020);
}

// ---- Moon ----

TEST(MoonModel, ShadesMariaAndHighlands)
{
    struct Case {
        double noise;  // v: s = sin(2 pi v)
        int bump;
        float threshold;
        Rgb expected;
    };
    // Values up to the threshold m are maria. Their shade is k = 0.5 + 0.5 (s + 1) / (m + 1), so s
    // = 0 and m = 0.1 give 0.954 * 128 = 122. Above m the highland shade climbs from 0.5 to 1 in
    // the same way. With a bump mode the maria start at 0.8 instead: 0.8 + 0.2 / 1.1 = 0.98 gives
    // 125.
    const Case cases[] = {
        {0.0, 0, 0.1f, {122, 122, 122}},    // s = 0: maria, k = 0.5 + 0.5 / 1.1
        {0.25, 0, 0.1f, {192, 192, 192}},   // s = 1: highland at full colour
        {0.25, 0, 0.9f, {192, 192, 192}},
        {0.75, 0, 0.1f, {64, 64, 64}},      // s = -1: maria at the darkest shade
        {0.75, 1, 0.1f, {102, 102, 102}},
        {0.0, 3, 0.1f, {125, 125, 125}},    // the ramp shades like the dialog's modes
        {0.25, 0, 1.0f, {128, 128, 128}},   // threshold 1: all maria
        {0.0, 0, -1.0f, {144, 144, 144}},   // threshold -1: highland above -1 (k = 0.75)
        {0.75, 0, -1.0f, {64, 64, 64}},     // ... and -1 itself the darkest maria
    };
    for (const Case& c : cases) {
        CMoonModel moon;
        moon.m_surfaceNoise.Init(1.0, 2.0, 8.0, c.noise);
        moon.m_nBumpMode = c.bump;
        moon.m_fMariaThreshold = c.threshold;
        CSurfacePoint p = Origin();
        moon.ComputeSurface(p);
        EXPECT_EQ(ColorOf(p), c.expected) << "v " << c.noise << " bump " << c.bump << " m " << c.threshold;
    }
}

TEST(MoonModel, RampBendsTheNormalByHalfTheSineRange)
{
    CMoonModel moon;
    moon.m_surfaceNoise.Init(1.0, 2.0, 8.0, 0.0);  // s = 0: displacement (0 + 1) / 2
    moon.m_nBumpMode = CPlanetModel::kBumpRamp;
    CSurfacePoint p = Origin();
    p.m_position[2] = 1.0f;
    // The position changes the noise point, but (0, 0, 1) + 1 is still a
    // lattice point in every octave.
    moon.ComputeSurface(p);
    const double t = 1.0 / std::sqrt(3.0);
    EXPECT_NEAR(p.m_normal[0], 0.5 * t, 1e-6);
    EXPECT_NEAR(p.m_normal[2], 1.0 + 0.5 * (t - 1.0), 1e-6);
}

TEST(MoonModel, SettingsRoundTrip)
{
    ScopedTestHosts hosts;
    CMoonModel moon;
    EXPECT_EQ(moon.m_rimColor.Packed(), 0x202020u);
    hosts.settings.WriteProfileInt("Moon", "Craters", 7);
    hosts.settings.WriteProfileInt("Moon", "BumpMap", 2);
    hosts.settings.WriteProfileString("Moon", "Maria", "-0.25");
    moon.LoadDefaults("Moon");
    EXPECT_EQ(moon.m_fMariaThreshold, -0.25f);
    EXPECT_EQ(moon.m_nBumpMode, 2);
    // Fractal is not in the store, so loading falls back to 1.0, and saving then writes that value
    // out.
    EXPECT_EQ(moon.m_dFractalDimension, 1.0);
    moon.SaveDefaults("Moon");
    EXPECT_EQ(hosts.settings.GetProfileInt("Moon", "Craters", 0), 7);
    EXPECT_EQ(hosts.settings.GetProfileString("Moon", "Maria", ""), "-0.250000");
    EXPECT_EQ(hosts.settings.GetProfileString("Moon", "Fractal", ""), "1.000000");
    // 8421504 is 0x808080 and 12632256 is 0xC0C0C0, the greys 128 and 192 that the shading cases
    // scale.
    EXPECT_EQ(hosts.settings.GetProfileInt("Moon", "MariaColor", 0), 8421504);
    EXPECT_EQ(hosts.settings.GetProfileInt("Moon", "HighlandColor", 0), 12632256);
}

// ---- Earth and its helpers ----

TEST(EarthHelpers, LineThroughMapsTheSeaLevel)
{
    // The first argument is evaluated on the line through the two points that follow it. The last
    // call swaps the axes to go from the model's value to the shown one: (0.16 + 0.8) / 1.6 = 0.6.
    EXPECT_EQ(LineThrough(0.5f, 0.0f, -0.8f, 1.0f, 0.8f), 0.0f);
    EXPECT_FLOAT_EQ(LineThrough(1.0f, 0.0f, -0.8f, 1.0f, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(LineThrough(0.0f, 0.0f, -0.8f, 1.0f, 0.8f), -0.8f);
    EXPECT_FLOAT_EQ(LineThrough(0.16f, -0.8f, 0.0f, 0.8f, 1.0f), 0.6f);
}

TEST(EarthHelpers, CatmullRomLimits)
{
    // Fewer than four knots give 0. The curve runs from the second knot to the last but one, here
    // 20 to 40, but a t of 1 or more returns the last knot, 50. A negative t or a NaN gives the
    // start, 20.
    const float k[] = {10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
    EXPECT_EQ(CatmullRomSpline(0.5f, 3, k), 0.0f);
    EXPECT_EQ(CatmullRomSpline(0.0f, 4, k), 20.0f);
    EXPECT_EQ(CatmullRomSpline(1.0f, 5, k), 50.0f);
    EXPECT_EQ(CatmullRomSpline(7.0f, 5, k), 50.0f);
    EXPECT_EQ(CatmullRomSpline(-0.5f, 5, k), 20.0f);
    EXPECT_EQ(CatmullRomSpline(std::nanf(""), 5, k), 20.0f);
    EXPECT_EQ(CatmullRomSpline(0.5f, 5, k), 30.0f);  // a straight line stays straight
    EXPECT_FLOAT_EQ(CatmullRomSpline(0.25f, 5, k), 25.0f);
}

TEST(EarthHelpers, ClimateColours)
{
    CColorSpline spline;
    EXPECT_EQ(spline.Evaluate(0.5f), 0u);  // no knots: black
    ASSERT_TRUE(spline.SetKnots(CEarthModel::kKnotCount, CEarthModel::kClimateKnots));
    struct Case {
        float t;
        Rgb expected;
    };
    // A t below 0 is held at the start, so -3 gives the same colour as 0.
    for (const Case& c : {Case{0.0f, {215, 198, 176}}, Case{0.5f, {69, 80, 39}}, Case{1.0f, {255, 255, 255}},
                          Case{0.95f, {235, 232, 255}}, Case{-3.0f, {215, 198, 176}}})
        EXPECT_EQ(ColorRefRgb(spline.Evaluate(c.t)), c.expected) << c.t;
}

TEST(EarthModel, WaterColours)
{
    struct Case {
        double height;
        Rgb expected;
    };
    // At the sea level itself the point is water: (31 + trunc(-31 * 0.58), ...).
    for (const Case& c : {Case{double(0.16f), {14, 41, 172}}, Case{-1.0, {31, 77, 153}}}) {
        CEarthModel earth;
        earth.m_bClouds = 0;
        earth.m_landscapeNoise.Init(1.0, 2.0, 8.0, c.height);
        CSurfacePoint p = Origin();
        earth.ComputeSurface(p);
        EXPECT_EQ(ColorOf(p), c.expected) << c.height;
    }
}

TEST(EarthModel, SeaIceOnlyBetweenTheIceCapAndThePole)
{
    struct Case {
        float iceCaps;
        bool ice;
    };
    for (const Case& c : {Case{0.8f, true}, Case{1.0f, false}, Case{1.5f, false}, Case{0.0f, false}, Case{-0.3f, false}}) {
        // Prepare is not called, so the surface comes from the lattices that the constructor
        // draws, and the seed has to be set before it.
        SetRandomSeed(12);
        CEarthModel earth;
        earth.m_bClouds = 0;
        earth.m_fSeaLevel = 10.0f;  // all water
        earth.m_fIceCaps = c.iceCaps;
        int white = 0;
        for (int i = 0; i < 200; ++i) {
            // Walks y from 0.9 to 0.9995, close to the pole. x takes half of the radius left at
            // that height and z the rest, so the points stay on the unit sphere.
            const float y = 0.9f + i * 0.0005f, x = std::sqrt(1.0f - y * y) * 0.5f;
            CSurfacePoint p = At(x, y, std::sqrt(1.0f - x * x - y * y));
            earth.ComputeSurface(p);
            white += ColorOf(p) == Rgb{255, 255, 255};
        }
        EXPECT_EQ(white > 0, c.ice) << c.iceCaps << ": " << white;
    }
}

TEST(EarthModel, SettingsAndDefaults)
{
    ScopedTestHosts hosts;
    CEarthModel earth;
    EXPECT_EQ(earth.m_nRing, 1);
    EXPECT_EQ(earth.m_nBumpMode, CPlanetModel::kBumpRamp);
    EXPECT_EQ(earth.m_rimColor.Packed(), 0x204080u);
    EXPECT_EQ(earth.m_dCloudCoverage, 0.25);  // built in; the store's default is 0.3
    earth.LoadDefaults("Earth");
    EXPECT_EQ(earth.m_dCloudCoverage, 0.3);
    EXPECT_EQ(earth.m_fSeaLevel, 0.16f);
    hosts.settings.WriteProfileString("Earth", "Climate", "0");
    // With the sea level this low the pole is land whatever the noise gives, and with the clouds
    // off no cloud can be what makes it white.
    hosts.settings.WriteProfileString("Earth", "SeaLevel", "-10");
    hosts.settings.WriteProfileInt("Earth", "Clouds", 0);
    earth.LoadDefaults("Earth");
    // Climate 0 raises e to the power infinity: land at the pole (e >= 1)
    // turns white.
    CSurfacePoint pole = At(0.0f, 1.0f, 0.0f);
    earth.ComputeSurface(pole);
    EXPECT_EQ(ColorOf(pole), (Rgb{255, 255, 255}));
    hosts.settings.WriteProfileInt("Earth", "Clouds", 1);
    hosts.settings.WriteProfileString("Earth", "SeaLevel", "0.16");
    earth.LoadDefaults("Earth");
    // Climate is still 0 from above and must be saved as it was loaded.
    earth.SaveDefaults("Earth");
    EXPECT_EQ(hosts.settings.GetProfileString("Earth", "SeaLevel", ""), "0.160000");
    EXPECT_EQ(hosts.settings.GetProfileString("Earth", "CloudCoverage", ""), "0.300000");
    EXPECT_EQ(hosts.settings.GetProfileString("Earth", "Climate", ""), "0.000000");
    EXPECT_EQ(hosts.settings.GetProfileInt("Earth", "Clouds", 0), 1);
}

// ---- Random draws and golden surfaces ----

TEST(PlanetModels, DrawTheRandomNumbersInTheirOrder)
{
    SetRandomSeed(5);
    CVenusModel venus;
    // A lattice takes 1024 draws. The Earth's constructor fills seven and draws one number for the
    // cloud offset, whereas its Prepare repeats only three lattices and the offset. Any extra draw
    // would change everything made later from the same seed.
    EXPECT_EQ(GetRandomSeed(), StateAfter(5, 1024));
    SetRandomSeed(5);
    CMoonModel moon;
    EXPECT_EQ(GetRandomSeed(), StateAfter(5, 1024));
    SetRandomSeed(5);
    CEarthModel earth;
    EXPECT_EQ(GetRandomSeed(), StateAfter(5, 7 * 1024 + 1));

    SetRandomSeed(9);
    venus.Prepare();
    EXPECT_EQ(GetRandomSeed(), StateAfter(9, 1024));
    // The Earth redraws three lattices, then the cloud offset.
    SetRandomSeed(StateAfter(9, 3 * 1024));
    // The offset is the first number after the three lattices, and that one draw sets both x and
    // z.
    const double u = RandomUnit();
    SetRandomSeed(9);
    earth.Prepare();
    EXPECT_EQ(GetRandomSeed(), StateAfter(9, 3 * 1024 + 1));
    EXPECT_EQ(earth.m_cloudOffset.x, u);
    EXPECT_EQ(earth.m_cloudOffset.z, u);
}

TEST(PlanetModels, SurfaceDependsOnlyOnTheSeedExceptTheEarthsCloudDistortion)
{
    SetRandomSeed(100);
    CEarthModel a;
    CEarthModel b;  // made at another generator state: another distortion lattice
    // Seeding alike gives a and b the same redrawn lattices, but Prepare leaves the distortion
    // lattice from the constructor, which differs between them. It matters only to the clouds, so
    // switching them off makes the hashes equal.
    SetRandomSeed(42);
    a.Prepare();
    SetRandomSeed(42);
    b.Prepare();
    EXPECT_NE(SurfaceHash(a), SurfaceHash(b));
    a.m_bClouds = b.m_bClouds = 0;
    EXPECT_EQ(SurfaceHash(a), SurfaceHash(b));
}

TEST(PlanetModels, GoldenSurfaces)
{
    SetRandomSeed(42);
    CVenusModel venus;
    CMoonModel moon;
    // A bump mode bends the Moon's normals, so its hash covers PerturbNormal as well.
    moon.m_nBumpMode = CPlanetModel::kBumpGain;
    CEarthModel earth;
    // The models are prepared one after another without seeding in between, so the Moon and the
    // Earth depend on how many numbers were drawn before them, and reordering these calls changes
    // their hashes. The seed at the top is needed too, as it fixes the Earth's distortion lattice.
    SetRandomSeed(42);
    venus.Prepare();
    moon.Prepare();
    earth.Prepare();
    EXPECT_EQ(SurfaceHash(venus), 7636066548418909904u);
    EXPECT_EQ(SurfaceHash(moon), 15579645610308117915u);
    EXPECT_EQ(SurfaceHash(earth), 6663812308955723992u);
}
