// What the nebula, the gas, the vortex and the lens flare share: settings,
// rows on any number of threads, progress and cancelling, golden pictures,
// and what their look keeps in a moved rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DetailLikeness.h"
#include "TestHosts.h"
#include "elements/InterstellarGas.h"
#include "elements/LensFlare.h"
#include "elements/Nebula.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "elements/Vortex.h"

namespace {

using Log = std::vector<std::pair<std::string, std::string>>;

// make returns a new element on each call, so nothing one render leaves in an element reaches the
// next. name only labels failures.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<CDesignElement>()> make;
};

// The order is relied on: the stored settings and the golden pictures below are matched to it by
// index, and the preview test takes the first three. A new kind at the end also needs its own
// golden value.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"nebula", [] { return std::make_unique<CNebula>(); }},
        {"gas", [] { return std::make_unique<CInterstellarGas>(); }},
        {"vortex", [] { return std::make_unique<CVortex>(); }},
        {"lensflare", [] { return std::make_unique<CLensFlare>(); }},
    };
    return kinds;
}

// Seeds, prepares and renders as a placement does.
void Place(CDesignElement& element, CImageBuffer& image, const CPixelRect& rect, std::int32_t seed,
           bool showProgress = false)
{
    // The seed comes first, so that any random numbers Prepare or Render draws start from the same
    // point in each placement.
    SetRandomSeed(seed);
    element.Prepare();
    element.Render(image, rect, nullptr, showProgress);
}

// The pictures these elements have always drawn: the nebula's and the gas's
// noise fixed to the picture.
void FixDetailToPicture(CDesignElement& element)
{
    // The cast gives null for an element of another type, so the vortex and the lens flare pass
    // through unchanged. Called after a factory, this overrides whatever detail setting the
    // factory chose.
    if (auto* nebula = dynamic_cast<CNebula*>(&element))
        nebula->m_bScaleDetail = false;
    if (auto* gas = dynamic_cast<CInterstellarGas*>(&element))
        gas->m_bScaleDetail = false;
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A factory of elements of type T with set applied after construction.
template <class T, class Set>
std::function<std::unique_ptr<CDesignElement>()> With(Set set)
{
    // set is captured by value, so the factory can be kept in a table after With has returned.
    // Each call builds a fresh T and applies set to it.
    return [set] {
        auto element = std::make_unique<T>();
        set(*element);
        return element;
    };
}

}  // namespace

TEST(CloudElements, SaveDefaultsWritesEveryValueUnderItsStoredName)
{
    struct Case {
        Kind kind;
        Log saved;
    };
    // The logs are compared as lists, so the order of the writes counts as well as names and
    // values. The names are those of stored settings, Itensity included: under another spelling a
    // value saved earlier would not be found.
    const std::vector<Case> cases = {
        {Kinds()[0],
         {{"Nebula/Itensity", "0.500000"},
          {"Nebula/Dropoff", "0.500000"},
          {"Nebula/Frequency", "2.000000"},
          {"Nebula/Rotation", "45.000000"},
          {"Nebula/ColorHigh", "3083512"},
          {"Nebula/ColorLow", "15342308"},
          {"Nebula/ScaleDetail", "1"}}},
        {Kinds()[1],
         {{"Gas/Itensity", "0.350000"}, {"Gas/Frequency", "8.000000"}, {"Gas/AddNoise", "1"},
          {"Gas/Color", "13645776"}, {"Gas/ScaleDetail", "1"}}},
        {Kinds()[2],
         {{"Vortex/Itensity", "0.500000"},
          {"Vortex/Dropoff", "0.500000"},
          {"Vortex/Frequency", "2.000000"},
          {"Vortex/Rotation", "45.000000"},
          {"Vortex/InnerRadius", "0.100000"},
          {"Vortex/SwirlFreq", "1.000000"},
          {"Vortex/ColorHigh", "3083512"},
          {"Vortex/ColorLow", "15342308"}}},
        {Kinds()[3],
         {{"Lens Flare/Dropoff", "8.000000"},
          {"Lens Flare/RedOn", "1"},
          {"Lens Flare/GreenOn", "0"},
          {"Lens Flare/BlueOn", "0"},
          {"Lens Flare/PrimaryStreaks", "4"},
          {"Lens Flare/PrimaryInten", "0.100000"},
          {"Lens Flare/Secondary", "1"},
          {"Lens Flare/RingOn", "1"},
          {"Lens Flare/RingColor", "330280"},
          {"Lens Flare/FlareInten", "0.800000"}}},
    };
    for (const Case& c : cases) {
        // Built-in defaults, and the same from an empty store.
        for (bool load : {false, true}) {
            ScopedTestHosts hosts;
            auto element = c.kind.make();
            // A value that is no default. The nebula and the vortex must save 45 afterwards, which
            // shows that both ways of setting defaults really replace the rotation.
            element->m_dRotation = 7.0;
            if (load)
                element->LoadDefaults();
            else
                element->SetBuiltinDefaults();
            element->SaveDefaults();
            EXPECT_EQ(hosts.settings.WriteLog(), c.saved) << c.kind.name << " load " << load;
        }
        // Other values read back under the same names come out as they went in.
        Log changed = c.saved;
        // Gives each entry a value other than its default, so one that is not loaded shows up:
        // 45.000000 becomes 0.250000, a switch at 1 becomes 0, and 0, the 4 streaks or a colour
        // become 1.
        for (auto& [name, text] : changed)
            text = text.find('.') != std::string::npos ? "0.250000" : text == "1" ? "0" : "1";
        ScopedTestHosts hosts;
        for (auto& [name, text] : changed) {
            // The part before the slash is the section and the rest the key, so "Lens
            // Flare/RingOn" is key RingOn in section "Lens Flare".
            const std::size_t slash = name.find('/');
            hosts.settings.WriteProfileString(name.substr(0, slash), name.substr(slash + 1), text);
        }
        auto element = c.kind.make();
        element->LoadDefaults();
        // The element has already loaded from the first hosts. The second set starts with a log of
        // its own, so the comparison sees only what SaveDefaults writes and not the values put in
        // by hand above.
        ScopedTestHosts again;
        element->SaveDefaults();
        EXPECT_EQ(again.settings.WriteLog(), changed) << c.kind.name;
    }
}

TEST(CloudElements, AllThreadCountsRenderTheSameBytes)
{
    struct Shape {
        int w, h;
        CPixelRect rect;
    };
    // The first rectangle runs over the left edge and past the last row, the second over the right
    // edge and below row 0, and the third covers its picture exactly.
    const Shape shapes[] = {{97, 61, {-15, 4, 80, 70}}, {160, 120, {20, -10, 170, 100}}, {64, 200, {0, 0, 64, 200}}};
    for (const Kind& kind : Kinds())
        for (const Shape& shape : shapes)
            for (double rotation : {0.0, 30.0, 200.0})
                for (std::int32_t seed : {1, 77}) {
                    // 0 means that no picture has been rendered yet. The first pass, on one
                    // thread, sets the value that the passes on 2, 5 and 15 threads have to match.
                    std::uint64_t expected = 0;
                    for (const char* threads : {"1", "2", "5", "15"}) {
                        ScopedThreadCount count(threads);
                        auto element = kind.make();
                        element->m_dRotation = rotation;
                        CImageBuffer image;
                        MakePattern(image, shape.w, shape.h);
                        Place(*element, image, shape.rect, seed);
                        if (expected == 0)
                            expected = PictureHash(image);
                        ASSERT_EQ(PictureHash(image), expected)
                            << kind.name << " " << shape.w << "x" << shape.h << " rotation " << rotation << " seed "
                            << seed << " threads " << threads;
                    }
                }
}

TEST(CloudElements, ProgressGrowsRowByRowAndACancelLeavesOnlyWholeRows)
{
    for (const Kind& kind : Kinds()) {
        // The full render, and the picture before it.
        CImageBuffer before, full;
        // Both pictures start from the same pattern, so a row that differs between them is one the
        // element has drawn on.
        MakePattern(before, 120, 90);
        MakePattern(full, 120, 90);
        const CPixelRect rect(-30, -20, 130, 100);  // the rotated scan reaches below row 0
        {
            ScopedTestHosts hosts;
            auto element = kind.make();
            Place(*element, full, rect, 9, true);
            // The progress bar has to be closed exactly once, here after a full render and further
            // down after a cancelled one.
            EXPECT_EQ(hosts.host.endsWithBar, 1) << kind.name;
            ASSERT_FALSE(hosts.host.percents.empty());
            // Equal neighbours are allowed, since many rows can fall into the same percent; only a
            // step back fails.
            for (std::size_t i = 1; i < hosts.host.percents.size(); ++i)
                EXPECT_LE(hosts.host.percents[i - 1], hosts.host.percents[i]) << kind.name;
            EXPECT_LE(hosts.host.percents.back(), 100);
        }
        // Rows finish in any order on several threads, and may all be done
        // by the twelfth pump, so there the first pump cancels.
        for (const auto& [threads, cancelAt] : {std::pair{"1", 12}, std::pair{"4", 1}}) {
            ScopedThreadCount count(threads);
            ScopedTestHosts hosts;
            CImageBuffer image;
            MakePattern(image, 120, 90);
            std::uint64_t painted = 0, atCancel = 0;
            hosts.host.onPump = [&] {
                painted ^= PictureHash(image);  // paints the partly rendered picture, as the editor does
                if (hosts.host.pumps == cancelAt) {
                    g_bCancelRender = true;
                    // Taken in the same pump that sets the flag, so any row stored later changes
                    // the picture and fails the comparison after the render. Rows still being
                    // worked on when the cancel comes must therefore be dropped.
                    atCancel = PictureHash(image);
                }
            };
            auto element = kind.make();
            Place(*element, image, rect, 9, true);
            EXPECT_TRUE(g_bCancelRender);
            EXPECT_EQ(hosts.host.endsWithBar, 1);
            EXPECT_EQ(PictureHash(image), atCancel) << kind.name << " threads " << threads
                                                    << ": no row lands after the cancel";
            // Each row is compared with the full render and with the untouched pattern. A row
            // where the element draws nothing equals both and counts for neither; a row that
            // equals neither is half drawn and fails at once.
            int whole = 0, untouched = 0;
            for (int y = 0; y < 90; ++y) {
                bool isFull = true, isBefore = true;
                for (int x = 0; x < 120; ++x) {
                    isFull &= image.GetPixel(x, y) == full.GetPixel(x, y);
                    isBefore &= image.GetPixel(x, y) == before.GetPixel(x, y);
                }
                ASSERT_TRUE(isFull || isBefore) << kind.name << " threads " << threads << " row " << y;
                whole += isFull && !isBefore;
                untouched += isBefore && !isFull;
            }
            EXPECT_GT(whole, 0) << kind.name << " threads " << threads;
            // Only the run on one thread has a known amount of work left: cancelled at the twelfth
            // pump, it must leave more than 30 of the 90 rows untouched. On four threads every row
            // may be finished by then.
            if (cancelAt > 1) {
                EXPECT_GT(untouched, 30) << kind.name << " threads " << threads;
            }
        }
    }
}

TEST(CloudElements, AHugeRotatedRectangleCountsItsProgressIn64Bits)
{
    // Turned by 30 degrees, the box about this rectangle is over 2^31 pixels
    // wide and reaches a billion rows below the picture.
    for (const Kind& kind : Kinds()) {
        ScopedTestHosts hosts;
        auto element = kind.make();
        element->m_dRotation = 30.0;
        CImageBuffer image;
        MakePattern(image, 64, 64);
        // The sides of the rectangle still fit into 32 bits, 2000000000 being below 2147483647.
        // Turned, the box is about 2.23 billion wide, and a count of a billion rows times 100
        // needs 64 bits.
        Place(*element, image, {-1000000000, -1000000000, 1000000000, 64}, 4, true);
        ASSERT_FALSE(hosts.host.percents.empty()) << kind.name;
        // A product that wrapped around would show as a step back, a negative percent or one above
        // 100, and these checks cover all three.
        for (std::size_t i = 1; i < hosts.host.percents.size(); ++i)
            EXPECT_LE(hosts.host.percents[i - 1], hosts.host.percents[i]) << kind.name;
        EXPECT_GE(hosts.host.percents.front(), 0) << kind.name;
        EXPECT_LE(hosts.host.percents.back(), 100) << kind.name;
    }
}

TEST(CloudElements, GoldenPictures)
{
    // One hash for each entry of Kinds(), in the same order. A change to a single pixel is
    // expected to change the hash, so these hold only while the drawing stays exact to the byte.
    const std::uint64_t golden[] = {16975369836711490244ull, 11393253499673401548ull, 10636509186085831373ull,
                                    2775335844313275812ull};
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        auto element = Kinds()[i].make();
        // Has to come before Place, because the render reads the setting.
        FixDetailToPicture(*element);
        CImageBuffer image;
        MakePattern(image, 160, 120);
        Place(*element, image, {-20, 10, 130, 110}, 5);
        EXPECT_EQ(PictureHash(image), golden[i]) << Kinds()[i].name;
    }
}

// Values the dialogs never give but a hand-edited settings file can: the
// fractal's lacunarity, opacities above 1 or below 0, NaN and infinities.
// Each renders to the bytes it has always given, whichever way the kernel
// takes to them.
TEST(CloudElements, OutOfRangeParametersRenderTheirGoldenPictures)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CDesignElement>()> make;
        std::uint64_t golden;
    };
    // Some cases share a hash because they end in the same picture: the NaN intensities of nebula,
    // gas and flare, for instance, or the gas at a frequency of 2^40 and at infinity.
    const Case cases[] = {
        {"nebula dropoff -3", With<CNebula>([](auto& n) { n.m_dDropoff = -3; }), 6470378969811886435ull},
        {"nebula dropoff -1e300", With<CNebula>([](auto& n) { n.m_dDropoff = -1e300; }), 6451120656697255154ull},
        {"nebula dropoff inf", With<CNebula>([](auto& n) { n.m_dDropoff = kInf; }), 5430472908571547453ull},
        {"nebula intensity nan", With<CNebula>([](auto& n) { n.m_dIntensity = kNan; }), 5430472908571547453ull},
        {"nebula frequency inf", With<CNebula>([](auto& n) { n.m_dFrequency = kInf; }), 15652426787247043467ull},
        {"nebula frequency 1e306", With<CNebula>([](auto& n) { n.m_dFrequency = 1e306; }), 6499611564714953246ull},
        {"nebula lacunarity 1e9", With<CNebula>([](auto& n) { n.m_fractal.Init(1, 1e9, 5, 0); }),
         17672577957930334593ull},
        {"nebula lacunarity -40 octaves 6.5", With<CNebula>([](auto& n) { n.m_fractal.Init(1, -40, 6.5, 0.1); }),
         8184962813421063376ull},
        {"nebula lacunarity nan", With<CNebula>([](auto& n) { n.m_fractal.Init(1, kNan, 3, 0); }),
         5430472908571547453ull},
        {"gas intensity -0.4", With<CInterstellarGas>([](auto& g) { g.m_dIntensity = -0.4; }), 3445343505699624803ull},
        {"gas intensity 3", With<CInterstellarGas>([](auto& g) { g.m_dIntensity = 3; }), 2964538935599656984ull},
        {"gas intensity inf", With<CInterstellarGas>([](auto& g) { g.m_dIntensity = kInf; }), 377873287191687674ull},
        {"gas intensity nan", With<CInterstellarGas>([](auto& g) { g.m_dIntensity = kNan; }), 5430472908571547453ull},
        {"gas frequency 2^40", With<CInterstellarGas>([](auto& g) { g.m_dFrequency = 1099511627776.0; }),
         16792059672901819033ull},
        {"gas frequency inf", With<CInterstellarGas>([](auto& g) { g.m_dFrequency = kInf; }), 16792059672901819033ull},
        {"vortex inner 0.99", With<CVortex>([](auto& v) { v.m_dInnerRadius = 0.99; }), 4494433867353918989ull},
        {"vortex inner -0.5", With<CVortex>([](auto& v) { v.m_dInnerRadius = -0.5; }), 4938868134222302392ull},
        {"vortex dropoff -2", With<CVortex>([](auto& v) { v.m_dDropoff = -2; }), 13437389983715198301ull},
        {"vortex swirl nan", With<CVortex>([](auto& v) { v.m_dSwirl = kNan; }), 11622582383062384087ull},
        {"vortex swirl 1e300", With<CVortex>([](auto& v) { v.m_dSwirl = 1e300; }), 12672473885243370165ull},
        {"vortex intensity -inf", With<CVortex>([](auto& v) { v.m_dIntensity = -kInf; }), 4499955128555724468ull},
        {"vortex lacunarity 1e30", With<CVortex>([](auto& v) { v.m_fractal.Init(1, 1e30, 8, 0); }),
         9980625869837240999ull},
        {"flare dropoff -5", With<CLensFlare>([](auto& f) { f.m_dDropoff = -5; }), 9250357238837721722ull},
        {"flare intensity nan", With<CLensFlare>([](auto& f) { f.m_dFlareInten = kNan; }), 5430472908571547453ull},
        {"flare streaks 2^31-1", With<CLensFlare>([](auto& f) { f.m_nPrimaryStreaks = 2147483647; }),
         4679674276814193880ull},
    };
    for (const Case& c : cases) {
        // Seeded before the element is made, and with no Prepare afterwards. Place would seed only
        // after the factory had run its Init, so using it here could change the golden pictures.
        SetRandomSeed(12);
        auto element = c.make();
        FixDetailToPicture(*element);
        CImageBuffer image;
        MakePattern(image, 90, 70);
        element->Render(image, {-10, 5, 75, 80}, nullptr, false);
        EXPECT_EQ(PictureHash(image), c.golden) << c.name;
    }
}

namespace {

// sameBytes says something only when inRange is true. With inRange false both renders take the
// checked rows and agree anyway.
struct KernelOutcome {
    bool inRange;
    bool sameBytes;  // the unchecked rows give the checked rows' bytes
};

// Renders the element's frame over a pattern twice, once with the frame's
// own choice of rows and once forced onto the checked rows.
template <class T, class Set>
std::function<KernelOutcome()> BothKernels(Set set)
{
    // Everything is built inside the returned function, seed included, so a case gives the same
    // outcome whatever ran before it.
    return [set] {
        SetRandomSeed(21);
        T element;
        // Done before set, so that a case can switch m_bScaleDetail on again; the other way round
        // the scaled cases would test the unscaled frame.
        FixDetailToPicture(element);
        set(element);
        CImageBuffer ours, checked;
        MakePattern(ours, 160, 120);
        MakePattern(checked, 160, 120);
        const CPixelRect rect(-25, 10, 150, 125);
        auto frame = element.MakeFrame(ours, rect);
        auto checkedFrame = frame;
        // The copy differs from the frame in this flag alone, so any difference between the two
        // pictures comes from the choice of rows.
        checkedFrame.inRange = false;
        const CPixelRect& scan = frame.ellipse.scan;
        // The scan may reach outside the picture, as this rectangle starts at -25. RenderRow gets
        // a bare row and the range x0 to x1, so the range is cut to the picture's width here, as
        // the loop cuts the rows to its height.
        const int x0 = std::max(scan.left, 0), x1 = std::min(scan.right, ours.Width());
        for (int y = std::max(scan.top, 0); y < std::min(scan.bottom, ours.Height()); ++y) {
            T::RenderRow(frame, ours.Row(y), y, x0, x1);
            T::RenderRow(checkedFrame, checked.Row(y), y, x0, x1);
        }
        return KernelOutcome{frame.inRange, PictureHash(ours) == PictureHash(checked)};
    };
}

}  // namespace

// The unchecked rows are taken exactly where the parameters prove their
// range, and there they give the checked rows' bytes, up to the edge.
TEST(CloudElements, UncheckedRowsAreTakenOnlyWhereTheirRangeIsProved)
{
    struct Case {
        const char* name;
        std::function<KernelOutcome()> run;
        bool inRange;
    };
    // Many cases come in pairs on both sides of a limit: a dropoff of 0 is in range and -1e-9 is
    // not, a frequency of -1e300 is and 2e300 is not. When a limit moves, both cases of its pair
    // need another look.
    const Case cases[] = {
        {"nebula defaults", BothKernels<CNebula>([](auto&) {}), true},
        {"nebula dropoff 0", BothKernels<CNebula>([](auto& n) { n.m_dDropoff = 0; }), true},
        {"nebula dropoff -1e-9", BothKernels<CNebula>([](auto& n) { n.m_dDropoff = -1e-9; }), false},
        {"nebula dropoff inf", BothKernels<CNebula>([](auto& n) { n.m_dDropoff = kInf; }), false},
        {"nebula intensity inf", BothKernels<CNebula>([](auto& n) { n.m_dIntensity = kInf; }), true},
        {"nebula intensity -inf", BothKernels<CNebula>([](auto& n) { n.m_dIntensity = -kInf; }), true},
        {"nebula intensity nan", BothKernels<CNebula>([](auto& n) { n.m_dIntensity = kNan; }), false},
        {"nebula frequency -1e300", BothKernels<CNebula>([](auto& n) { n.m_dFrequency = -1e300; }), true},
        {"nebula frequency 2e300", BothKernels<CNebula>([](auto& n) { n.m_dFrequency = 2e300; }), false},
        {"nebula lacunarity 3", BothKernels<CNebula>([](auto& n) { n.m_fractal.Init(1, 3, 5, 0); }), true},
        {"nebula 7.5 octaves", BothKernels<CNebula>([](auto& n) { n.m_fractal.Init(1, -2, 7.5, 0.2); }), true},
        {"nebula lacunarity 1e9", BothKernels<CNebula>([](auto& n) { n.m_fractal.Init(1, 1e9, 5, 0); }), false},
        {"nebula weights inf", BothKernels<CNebula>([](auto& n) { n.m_fractal.Init(1, 0, 2, 0); }), false},
        {"nebula detail scaled", BothKernels<CNebula>([](auto& n) { n.m_bScaleDetail = true; }), true},
        {"nebula detail scaled, lacunarity 3", BothKernels<CNebula>([](auto& n) {
             n.m_bScaleDetail = true;
             n.m_fractal.Init(1, 3, 5, 0);
         }),
         true},
        {"nebula detail scaled, lacunarity 1e9", BothKernels<CNebula>([](auto& n) {
             // Scaling the detail does not widen the limit on the lacunarity: 3 stays in range and
             // 1e9 out of it, as in the unscaled cases.
             n.m_bScaleDetail = true;
             n.m_fractal.Init(1, 1e9, 5, 0);
         }),
         false},
        {"gas defaults", BothKernels<CInterstellarGas>([](auto&) {}), true},
        {"gas detail scaled", BothKernels<CInterstellarGas>([](auto& g) { g.m_bScaleDetail = true; }), true},
        // Scaled, the 175 x 115 rectangle's turbulence reaches 4.69 and
        // its size is 1.106 times the frequency: 28 terms fit, 29 do not.
        {"gas detail scaled, 28 terms", BothKernels<CInterstellarGas>([](auto& g) {
             g.m_bScaleDetail = true;
             // This is 2^27. Times 1.106 it lies between 2^27 and 2^28, which makes 28 terms, and
             // the last one samples at up to 4.69 * 2^27, about 6.3e8.
             g.m_dFrequency = 134217728.0;
         }),
         true},
        {"gas detail scaled, 29 terms", BothKernels<CInterstellarGas>([](auto& g) {
             g.m_bScaleDetail = true;
             // This is 2^28, one term more. The last term now samples at up to 4.69 * 2^28, about
             // 1.26e9, which is beyond the 2^30 that does not fit.
             g.m_dFrequency = 268435456.0;
         }),
         false},
        {"gas intensity 0", BothKernels<CInterstellarGas>([](auto& g) { g.m_dIntensity = 0; }), true},
        {"gas intensity 1e300", BothKernels<CInterstellarGas>([](auto& g) { g.m_dIntensity = 1e300; }), true},
        {"gas intensity -1e-9", BothKernels<CInterstellarGas>([](auto& g) { g.m_dIntensity = -1e-9; }), false},
        // The last term samples at 8 * 2^(terms - 1): 2^29 fits, 2^30 does not.
        {"gas 27 terms", BothKernels<CInterstellarGas>([](auto& g) { g.m_dFrequency = 134217728.0; }), true},
        {"gas 28 terms", BothKernels<CInterstellarGas>([](auto& g) { g.m_dFrequency = 268435456.0; }), false},
        {"gas 28 terms without noise", BothKernels<CInterstellarGas>([](auto& g) {
             g.m_dFrequency = 268435456.0;
             // The frequency that is out of range in the case above is in range once the noise is
             // off, so the limit on the terms must apply only when they are sampled.
             g.m_bAddNoise = false;
         }),
         true},
        {"vortex defaults", BothKernels<CVortex>([](auto&) {}), true},
        {"vortex inner -0.025", BothKernels<CVortex>([](auto& v) { v.m_dInnerRadius = -0.025; }), true},
        // The eye's edge value: 1 at r1 = 0, 0 where r1 rounds to 1, above 1 beyond.
        {"vortex inner 0.97", BothKernels<CVortex>([](auto& v) { v.m_dInnerRadius = 0.97; }), true},
        {"vortex inner 0.975", BothKernels<CVortex>([](auto& v) { v.m_dInnerRadius = 0.975; }), true},
        {"vortex inner 0.975, dropoff 0", BothKernels<CVortex>([](auto& v) {
             v.m_dInnerRadius = 0.975;
             // An inner radius of 0.975 is in range with the default dropoff, and a dropoff of 0
             // is in range for the nebula. Only together do they give an undefined quotient, so
             // the proof has to look at both values at once.
             v.m_dDropoff = 0;
         }),
         false},  // 0 / 0
        {"vortex inner 0.98", BothKernels<CVortex>([](auto& v) { v.m_dInnerRadius = 0.98; }), false},
        {"vortex inner -0.03", BothKernels<CVortex>([](auto& v) { v.m_dInnerRadius = -0.03; }), false},
        {"vortex swirl 1e300", BothKernels<CVortex>([](auto& v) { v.m_dSwirl = 1e300; }), true},
        {"vortex swirl 2e300", BothKernels<CVortex>([](auto& v) { v.m_dSwirl = 2e300; }), false},
        {"vortex intensity -inf", BothKernels<CVortex>([](auto& v) { v.m_dIntensity = -kInf; }), true},
        {"vortex 3.3 octaves", BothKernels<CVortex>([](auto& v) { v.m_fractal.Init(1, 2.5, 3.3, 0); }), true},
    };
    for (const Case& c : cases) {
        const KernelOutcome outcome = c.run();
        // Checked in both directions: a frame that claims a range it cannot prove fails, and so
        // does one that gives up the unchecked rows without need.
        EXPECT_EQ(outcome.inRange, c.inRange) << c.name;
        EXPECT_TRUE(outcome.sameBytes) << c.name;
    }
}

// What an element says of its look against what it draws: one whose look
// follows its rectangle draws the same picture (up to a rounding step) in a
// rectangle moved sideways, one whose pattern lies on the picture's pixels
// draws another cloud there.
TEST(CloudElements, TheLookScaleTellsWhetherAMovedRectangleDrawsTheSameLook)
{
    // A copy, so the variants added here do not reach the shared list that other tests index.
    std::vector<Kind> kinds = Kinds();
    kinds.push_back({"star", [] { return std::make_unique<CStar>(); }});
    kinds.push_back({"gas without turbulence",
                     With<CInterstellarGas>([](CInterstellarGas& gas) { gas.m_bAddNoise = false; })});
    kinds.push_back({"gas with no octave",
                     With<CInterstellarGas>([](CInterstellarGas& gas) { gas.m_dFrequency = 1.0; })});
    kinds.push_back({"nebula on the picture's pixels", With<CNebula>([](CNebula& n) { n.m_bScaleDetail = false; })});
    kinds.push_back({"gas on the picture's pixels",
                     With<CInterstellarGas>([](CInterstellarGas& gas) { gas.m_bScaleDetail = false; })});
    // The rectangle spans columns 10 to 100 and, moved by 37, columns 47 to 137. Both lie within
    // the 150 columns, so neither is cut off at the side.
    constexpr int kShift = 37, kWidth = 150, kHeight = 70;
    for (const Kind& kind : kinds) {
        auto element = kind.make();
        element->m_dRotation = 30.0;
        CImageBuffer at, moved;
        ASSERT_TRUE(at.Create(kWidth, kHeight));
        ASSERT_TRUE(moved.Create(kWidth, kHeight));
        Place(*element, at, CPixelRect(10, 5, 100, 65), 9);
        Place(*element, moved, CPixelRect(10 + kShift, 5, 100 + kShift, 65), 9);
        int largest = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x + kShift < kWidth; ++x) {
                const std::uint32_t a = at.GetPixel(x, y), b = moved.GetPixel(x + kShift, y);
                for (int shift : {0, 8, 16})
                    largest = std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
            }
        // The element's own statement picks the check. A largest channel difference from 2 to 16
        // fails either way, so an element cannot pass by being roughly alike.
        if (element->LookScale() == CLookScale::kFixedToPicture)
            EXPECT_GT(largest, 16) << kind.name;
        else
            EXPECT_LE(largest, 1) << kind.name;
    }
}

// Placed at eight times the size of its preview and reduced back, an element
// shows the preview's structure: the nebula's and the gas's noise follows
// the element as the vortex's always has.
TEST(CloudElements, ALargePlacementLooksLikeItsPreview)
{
    // The nebula, the gas and the vortex by their place in Kinds(); the lens flare is left out.
    for (std::size_t i : {0u, 1u, 2u}) {
        SCOPED_TRACE(Kinds()[i].name);
        CImageBuffer small, large;
        MakePicture(small, 128, 128);
        MakePicture(large, 1024, 1024);
        Place(*Kinds()[i].make(), small, {0, 0, 128, 128}, 17);
        // Same seed and a new element, with the rectangle filling its picture again, so size is
        // the one thing that differs: 1024 is eight times 128.
        Place(*Kinds()[i].make(), large, {0, 0, 1024, 1024}, 17);
        const CDetailLikeness likeness = DetailLikeness(small, large);
        EXPECT_GE(likeness.correlation, 0.8);
        EXPECT_LT(likeness.meanDifference, 4.0);
    }
}

// A placement the size of its preview is the preview byte for byte, wherever
// it lies in whichever picture.
TEST(CloudElements, APlacementDrawsItsPreviewAnywhere)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CDesignElement>()> make;
        int w, h;
    };
    const Case cases[] = {
        {"nebula", [] { return std::make_unique<CNebula>(); }, 128, 128},
        {"nebula upright", With<CNebula>([](auto& n) { n.m_dRotation = 0; }), 128, 128},
        {"nebula at 30 degrees", With<CNebula>([](auto& n) { n.m_dRotation = 30; }), 101, 77},
        {"gas", [] { return std::make_unique<CInterstellarGas>(); }, 128, 128},
        {"gas", [] { return std::make_unique<CInterstellarGas>(); }, 77, 101},
    };
    // Each keeps the rectangle inside the 400 x 300 picture.
    const std::pair<int, int> offsets[] = {{0, 0}, {1, 1}, {137, 61}, {272, 172}, {13, 150}, {250, 7}};
    for (const Case& c : cases) {
        CImageBuffer preview;
        MakePicture(preview, c.w, c.h);
        Place(*c.make(), preview, {0, 0, c.w, c.h}, 23);
        for (auto [left, top] : offsets) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(left) + "," + std::to_string(top));
            CImageBuffer picture;
            MakePicture(picture, 400, 300);
            CPixelRect rows(left, top, left + c.w, top + c.h);
            Place(*c.make(), picture, rows, 23);
            // Place takes the rectangle as first given, while GetPixel counts buffer rows, so the
            // conversion has to wait until the element is drawn. The preview fills its whole
            // picture and is read without it.
            picture.ToBufferRows(rows);
            int differ = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    differ += preview.GetPixel(x, y) != picture.GetPixel(rows.left + x, rows.top + y);
            EXPECT_EQ(differ, 0);
        }
    }
}
