// The plain loops that the kernel benchmarks measure the elements against
// must give the elements' bytes, or a comparison with them means nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlainPairs.h"
#include "TestHosts.h"
#include "elements/Random.h"

namespace {

// Seeds the generator, builds the lattice and renders into rect.
using Render = std::function<void(CImageBuffer& image, const CPixelRect& rect, std::int32_t seed)>;

// Both functions take the same arguments and must write the same bytes, so the test can run them
// on equal pictures and compare.
struct Pair {
    std::string name;
    Render ours, plain;
};

template <class Element, class Parameters>
Render Ours(const Parameters& p)
{
    // The parameters are captured by value because the returned function outlives the caller's
    // temporaries. Seeding comes after construction, so any draw made by a constructor cannot
    // shift the lattice that Prepare builds.
    return [p](CImageBuffer& image, const CPixelRect& rect, std::int32_t seed) {
        Element element;
        plain::Configure(element, p);
        SetRandomSeed(seed);
        element.Prepare();
        element.Render(image, rect, nullptr, false);
    };
}

template <class Parameters, class Prepare, class Row>
Render Plain(const Parameters& p, Prepare prepare, Row row)
{
    // Keeps the order of Ours: seed, lattice, then render. The lattice is local to the call, so
    // the prepared data may refer to it only until RenderRows returns.
    return [=](CImageBuffer& image, const CPixelRect& rect, std::int32_t seed) {
        plain::Lattice lattice;
        SetRandomSeed(seed);
        plain::BuildLattice(lattice);
        const plain::Picture picture = plain::PictureOf(image);
        plain::RenderRows(prepare(p, lattice, picture, rect), picture, row);
    };
}

std::vector<Pair> Pairs()
{
    std::vector<Pair> pairs;
    // Each of these helpers hands one p to both sides, so a pair cannot compare unlike settings.
    // An empty brace in the calls below leaves every parameter at its default.
    auto nebula = [&](const char* name, const plain::NebulaParameters& p) {
        pairs.push_back({name, Ours<CNebula>(p), Plain(p, plain::PrepareNebula, plain::NebulaRow)});
    };
    auto gas = [&](const char* name, const plain::GasParameters& p) {
        pairs.push_back({name, Ours<CInterstellarGas>(p), Plain(p, plain::PrepareGas, plain::GasRow)});
    };
    auto vortex = [&](const char* name, const plain::VortexParameters& p) {
        pairs.push_back({name, Ours<CVortex>(p), Plain(p, plain::PrepareVortex, plain::VortexRow)});
    };
    auto flare = [&](const char* name, const plain::FlareParameters& p) {
        // PrepareFlare takes no lattice, so this wrapper drops that argument to fit the call made
        // in Plain.
        auto prepare = [](const plain::FlareParameters& q, const plain::Lattice&, const plain::Picture& picture,
                          const CPixelRect& rect) { return plain::PrepareFlare(q, picture, rect); };
        pairs.push_back({name, Ours<CLensFlare>(p), Plain(p, prepare, plain::FlareRow)});
    };
    nebula("nebula defaults", {});
    nebula("nebula upright, faint, many bands", {-0.3, 2.0, 5.0, 0.0, 0x00FF8000, 0x00102030});
    nebula("nebula turned past a half turn", {0.9, 0.1, 1.0, 200.0, 0x00FFFFFF, 0});
    gas("gas defaults", {});
    gas("gas without noise", {0.6, 8.0, false, 0x0000FFFF});
    gas("gas of six octaves", {0.8, 33.0, true, 0x00405060});
    gas("gas following its size", {0.35, 8.0, true, 13645776, true});
    gas("gas following its size, two octaves, faint", {0.0, 3.0, true, 0x00FFFFFF, true});
    vortex("vortex defaults", {});
    vortex("vortex upright without swirl", {0.2, 1.5, 3.0, 0.0, 0.3, 0.0});
    vortex("vortex wound backwards, wide eye", {-0.4, 0.2, 0.5, -2.5, 0.6, 300.0});
    flare("flare defaults", {});
    flare("flare white, seven streaks", {1.2, 3.0, 0.3, true, true, true, false, false, 7});
    flare("flare without streaks", {0.5, 12.0, 0.1, false, true, false, true, true, 0});
    return pairs;
}

// The first pixel at which the two pictures differ, or "" when none does.
std::string FirstDifference(const CImageBuffer& a, const CImageBuffer& b)
{
    // Uses a's size for both pictures, so they must be equally large. Going row by row, it reports
    // the topmost difference and, within that row, the leftmost.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

}  // namespace

TEST(PlainLoops, GiveTheElementsBytes)
{
    struct Shape {
        int w, h;
        CPixelRect rect;  // image coordinates
    };
    const Shape shapes[] = {
        {160, 120, {-20, 10, 130, 110}},  // past the left edge
        {97, 61, {-15, 4, 80, 70}},       // past the left and bottom edges
        {120, 90, {30, -40, 200, 60}},    // past the top and right edges
        {64, 200, {0, 0, 64, 200}},       // the whole picture, taller than wide
        {50, 40, {10, 10, 13, 12}},       // a sliver of a few pixels
    };
    for (const Pair& pair : Pairs()) {
        bool drew = false;  // so that no pair passes by drawing nothing either way
        for (const Shape& shape : shapes)
            for (std::int32_t seed : {3, 5000}) {
                CImageBuffer before, ours, plain;
                // All three pictures start from the same pattern, so pixels that are blended with
                // or left alone are compared too. The first is never drawn on and serves as the
                // reference for drew.
                MakePattern(before, shape.w, shape.h);
                MakePattern(ours, shape.w, shape.h);
                MakePattern(plain, shape.w, shape.h);
                pair.ours(ours, shape.rect, seed);
                pair.plain(plain, shape.rect, seed);
                // Comparing with an empty string makes a failure print the pixel. ASSERT ends the
                // whole test at the first mismatch, so later pairs are not tried.
                ASSERT_EQ(FirstDifference(ours, plain), "")
                    << pair.name << ", " << shape.w << "x" << shape.h << ", seed " << seed;
                // One changed picture among the ten runs of a pair is enough, since a faint
                // element may leave a 3 by 2 sliver as it was.
                drew |= PictureHash(ours) != PictureHash(before);
            }
        EXPECT_TRUE(drew) << pair.name;
    }
}
