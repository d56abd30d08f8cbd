// vastaria-render's command line: which -o names it writes and in which
// format, the two ways of writing a colour, and --vary's bounds.
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

#include "cli/ColorArgument.h"
#include "cli/RenderOptions.h"
#include "elements/Random.h"

namespace {

struct COptionsCase {
    std::vector<std::string> args;
    const char* error;  // the start of the message; null: accepted
};

// Parses the case (with "-o x.bmp" when it names no output) and checks its
// refusal; true when it was accepted, for the caller's further checks.
bool Parsed(COptionsCase c, CRenderOptions& options)
{
    if (std::find(c.args.begin(), c.args.end(), "-o") == c.args.end())
        c.args.insert(c.args.end(), {"-o", "x.bmp"});
    std::string error;
    const bool parsed = ParseRenderOptions(c.args, options, error);
    EXPECT_EQ(parsed, c.error == nullptr) << error;
    if (c.error) {
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    return parsed && !c.error;
}

// Parses each case; an accepted one's value, as get reads it, is the one given.
template <class Value, std::size_t N, class Get>
void ExpectValues(const std::pair<COptionsCase, Value> (&cases)[N], Get get)
{
    for (const auto& [c, value] : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CRenderOptions options;
        if (Parsed(c, options)) {
            EXPECT_EQ(get(options), value);
        }
    }
}

TEST(RenderOptionsTest, OutputNamesChooseTheFormatOrAreRefused)
{
    const char* const unwritten = "cannot write .";
    const std::pair<COptionsCase, PictureFormat> cases[] = {
        {{{"-o", "a.jpg"}, unwritten}, {}},
        {{{"-o", "dir/B.TIFF"}, unwritten}, {}},
        {{{"-o", "c.webp", "--format", "png"}, unwritten}, {}},
        {{{"-o", "sky.gif"}, unwritten}, {}},
        {{{"-o", "a.bmp"}, nullptr}, PictureFormat::kBitmap24},
        {{{"-o", "a.BMP", "--format", "8"}, nullptr}, PictureFormat::kBitmap8},
        // Only the name's own extension counts; a hidden name has none.
        {{{"-o", "shots.jpg/out"}, nullptr}, PictureFormat::kBitmap24},
        {{{"-o", "/tmp/.jpg"}, nullptr}, PictureFormat::kBitmap24},
        {{{"-o", "out.dat"}, nullptr}, PictureFormat::kBitmap24},
        {{{"-o", "a.Png"}, nullptr}, PictureFormat::kPng},
        {{{"-o", "-", "--format", "png"}, nullptr}, PictureFormat::kPng},
        {{{"-o", "named", "--format", "png"}, nullptr}, PictureFormat::kPng},
        {{{"-o", "a.bmp", "--format", "png"}, "--format png writes PNG, but 'a.bmp' names a bitmap"}, {}},
        {{{"-o", "a.png", "--format", "8"}, "--format 8 is for bitmaps"}, {}},
        {{{"-o", "-", "--format", "jpg"}, "unknown format 'jpg' (expected 24, 8 or png)"}, {}},
        {{{"-o", "-", "--format", "png", "--transparent"}, nullptr}, PictureFormat::kPng},
        {{{"-o", "-", "--transparent"}, "--transparent writes a PNG layer"}, {}},
    };
    ExpectValues(cases, [](const CRenderOptions& o) { return o.OutputFormat(); });
}

TEST(RenderOptionsTest, ColoursAreWrittenRedFirstWithAHashOrBlueFirstAsANumber)
{
    const std::pair<COptionsCase, std::uint32_t> backgrounds[] = {
        {{{"--background", "#FF8000"}, nullptr}, 0x0080FF},
        {{{"--background", "#ff8000"}, nullptr}, 0x0080FF},
        {{{"--background", "0x0080FF"}, nullptr}, 0x0080FF},
        {{{"--background", "33023"}, nullptr}, 0x0080FF},
        {{{"--background", "#FF800"}, "malformed colour '#FF800' (expected #RRGGBB or 0xBBGGRR)"}, 0},
        {{{"--background", "#0xFF80"}, "malformed colour"}, 0},
        {{{"--background", "#-FF800"}, "malformed colour"}, 0},
        {{{"--background", "#"}, "malformed colour"}, 0},
    };
    ExpectValues(backgrounds, [](const CRenderOptions& o) { return o.background; });
    // A colour setting's #RRGGBB is stored as the settings file stores a
    // COLORREF; a '#' anywhere else is refused, not read as 0.
    const std::pair<COptionsCase, std::string> sets[] = {
        {{{"--set", "Star/ColorHigh=#FF8000"}, nullptr}, "33023"},
        {{{"--set", "Star/ColorHigh=0x0080FF"}, nullptr}, "0x0080FF"},
        {{{"--set", "Venus/CloudColor=#0000FF"}, nullptr}, "16711680"},
        {{{"--set", "Options/BkgndColor=#102030"}, nullptr}, "3153936"},
        {{{"--set", "Star/Radius=#FF8000"}, "'#FF8000' is a colour, but Star/Radius is not a colour setting"}, ""},
        {{{"--set", "Nebula/Frequency=#000001"}, "'#000001' is a colour, but Nebula/Frequency"}, ""},
        {{{"--set", "Star/ColorHigh=#FF80"}, "malformed colour '#FF80' for Star/ColorHigh"}, ""},
    };
    ExpectValues(sets, [](const CRenderOptions& o) {
        return o.overrides.size() == 1 ? o.overrides[0].second : "not one --set";
    });
}

// The tables that know the types: the dialogs' colour choosers, a colour
// without a control, the planets' colours and the application's.
TEST(RenderOptionsTest, ColourSettingsAreThoseTheTablesKnowAsColours)
{
    for (const char* colour : {"StarField/Color", "Cluster/Color", "Nebula/ColorLow", "Gas/Color", "Vortex/ColorHigh",
                               "Lens Flare/RingColor", "Venus/SurfaceColor", "Moon/MariaColor", "Options/BkgndColor",
                               "Paste/TransColor", "Colors/Custom15"})
        EXPECT_TRUE(CColorArgument::IsColorSetting(colour)) << colour;
    for (const char* other : {"Star/Radius", "Nebula/Frequency", "Vortex/Frequency", "Lens Flare/RingOn",
                              "Earth/Color", "Star/colorhigh", "Options/LightInten", "Colors/Custom16"})
        EXPECT_FALSE(CColorArgument::IsColorSetting(other)) << other;
}

TEST(RenderOptionsTest, VaryMovesEveryStartByItsStepAndStaysWithinTheGeneratorsModulus)
{
    const std::pair<COptionsCase, std::uint32_t> cases[] = {
        {{{"--vary", "0"}, nullptr}, 0},
        {{{"--vary=7"}, nullptr}, 7},
        {{{"--vary", "1073741823"}, nullptr}, 1073741823},
        {{{"--vary", "1073741824"}, "malformed --vary '1073741824' (expected a whole number from 0 to 1073741823)"}, 0},
        {{{"--vary", "-1"}, "malformed --vary '-1'"}, 0},
        {{{"--vary", ""}, "malformed --vary ''"}, 0},
    };
    ExpectValues(cases, [](const CRenderOptions& o) { return o.vary; });
    // As --help gives it: (S + N x 2654435761) mod 2^32, and N = 0 is S.
    CRenderOptions options;
    EXPECT_EQ(options.Varied(-5), -5);
    options.vary = 3;
    EXPECT_EQ(options.Varied(-1), std::int32_t(3u * 2654435761u - 1u));
    // Every N gives its own first random number, the neighbours and the
    // ends of the range too.
    const std::int32_t state = GetRandomSeed();
    std::set<std::int32_t> firsts;
    std::vector<std::uint32_t> vary(4096);
    std::iota(vary.begin(), vary.end(), 0u);
    vary.insert(vary.end(), {CRenderOptions::kMaxVary - 1, CRenderOptions::kMaxVary, 1u << 29});
    for (std::uint32_t n : vary) {
        options.vary = n;
        SetRandomSeed(options.Varied(12345));
        firsts.insert(NextRandom());
    }
    SetRandomSeed(state);
    EXPECT_EQ(firsts.size(), vary.size());
}

}  // namespace
