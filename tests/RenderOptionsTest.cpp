// vastaria-render's command line: which -o names it writes and in which
// format, the two ways of writing a colour, the settings and values --set
// takes, and --vary's bounds.
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

#include "tools/ColorArgument.h"
#include "cli/RenderOptions.h"
#include "tools/SettingCheck.h"
#include "tools/ParameterHelp.h"
#include "elements/Random.h"
#include "host/MemorySettingsStore.h"
#include "tools/ToolSet.h"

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
// without a control, the planets' colours and the application's background.
TEST(RenderOptionsTest, ColourSettingsAreThoseTheTablesKnowAsColours)
{
    const CSettingCheck& check = CSettingCheck::Renderer();
    for (const char* colour : {"StarField/Color", "Cluster/Color", "Nebula/ColorLow", "Gas/Color", "Vortex/ColorHigh",
                               "Lens Flare/RingColor", "Venus/SurfaceColor", "Moon/MariaColor", "Options/BkgndColor"})
        EXPECT_TRUE(check.IsColor(colour)) << colour;
    for (const char* other : {"Star/Radius", "Nebula/Frequency", "Vortex/Frequency", "Lens Flare/RingOn",
                              "Earth/Color", "Star/colorhigh", "Options/LightInten", "Paste/TransColor"})
        EXPECT_FALSE(check.IsColor(other)) << other;
}

// --set (and a recipe's --set line, which goes the same way) names a setting
// the renderer reads, spelt as the settings file spells it, with a value the
// store reads as what was meant; anything else is refused, naming the valid
// settings or the expected form.
TEST(RenderOptionsTest, SetRefusesUnknownSettingsAndValuesNotOfTheirForm)
{
    const std::pair<COptionsCase, std::string> cases[] = {
        // Good values of each form, kept as written.
        {{{"--set", "Nebula/Itensity=0.1"}, nullptr}, "0.1"},
        {{{"--set", "Star/Radius=1"}, nullptr}, "1"},
        {{{"--set", "Moon/Maria=-0.5"}, nullptr}, "-0.5"},
        {{{"--set", "Earth/SeaLevel=1e-3"}, nullptr}, "1e-3"},
        {{{"--set", "Star/Dropoff=+2.5"}, nullptr}, "+2.5"},
        {{{"--set", "Star/Dropoff=0x10"}, nullptr}, "0x10"},  // 16, as atof reads it
        {{{"--set", "Lens Flare/PrimaryStreaks=12"}, nullptr}, "12"},
        {{{"--set", "Moon/Craters=0x10"}, nullptr}, "0x10"},
        {{{"--set", "Options/FOV=45"}, nullptr}, "45"},
        {{{"--set", "Options/LightOrient=135"}, nullptr}, "135"},
        {{{"--set", "Gas/AddNoise=0"}, nullptr}, "0"},
        // The store reaches the Moon's bump mode 3, which no dialog choice gives.
        {{{"--set", "Moon/BumpMap=3"}, nullptr}, "3"},
        {{{"--set", "Moon/MariaColor=8421504"}, nullptr}, "8421504"},
        {{{"--set", "Lens Flare/RingColor=0x050A28"}, nullptr}, "0x050A28"},
        // Names: exact, as the settings file matches them.
        {{{"--set", "Nebula/Intensity=0.1"},
          "unknown setting Nebula/Intensity (did you mean Itensity?); the settings of Nebula are Dropoff, Itensity, "
          "Frequency, Rotation, ColorHigh, ColorLow"},
         ""},
        {{{"--set", "Star/colorhigh=0"}, "unknown setting Star/colorhigh (did you mean ColorHigh?)"}, ""},
        {{{"--set", "Nebula/Bogus=1"}, "unknown setting Nebula/Bogus; the settings of Nebula are Dropoff"}, ""},
        {{{"--set", "Nebulx/Itensity=1"},
          "unknown setting Nebulx/Itensity: no section Nebulx (did you mean Nebula?); the sections are StarField, "
          "Cluster, Nebula, Star, Gas, Vortex, Lens Flare, Venus, Moon, Earth, Options"},
         ""},
        {{{"--set", "LensFlare/Dropoff=2"},
          "unknown setting LensFlare/Dropoff: no section LensFlare (did you mean Lens Flare?)"},
         ""},
        {{{"--set", "Paste/TransColor=0"}, "unknown setting Paste/TransColor: no section Paste;"}, ""},
        {{{"--set", "Options/Itensity=1"},
          "unknown setting Options/Itensity; the settings of Options are BkgndColor, LightOrient, LightInten, "
          "LightElevation, FOV"},
         ""},
        // Values: each form refuses what the store would read as something else.
        {{{"--set", "Nebula/Itensity=abc"},
          "malformed value 'abc' for Nebula/Itensity (expected a number, such as 0.5, -2 or 1e-3)"},
         ""},
        {{{"--set", "Star/Radius=1.5x"}, "malformed value '1.5x' for Star/Radius (expected a number"}, ""},
        {{{"--set", "Star/Radius="}, "malformed value '' for Star/Radius"}, ""},
        {{{"--set", "Star/Radius=+-1"}, "malformed value '+-1' for Star/Radius"}, ""},
        {{{"--set", "Star/Radius=nan"}, "malformed value 'nan' for Star/Radius"}, ""},
        {{{"--set", "Star/Radius=inf"}, "malformed value 'inf' for Star/Radius"}, ""},
        {{{"--set", "Star/Radius=1e999"}, "malformed value '1e999' for Star/Radius"}, ""},
        {{{"--set", "Lens Flare/PrimaryStreaks=2.5"},
          "malformed value '2.5' for Lens Flare/PrimaryStreaks (expected a whole number)"},
         ""},
        {{{"--set", "Options/FOV=99999999999"}, "malformed value '99999999999' for Options/FOV"}, ""},
        {{{"--set", "Earth/Clouds=yes"},
          "malformed value 'yes' for Earth/Clouds (expected a whole number: 1 on, 0 off)"},
         ""},
        {{{"--set", "Moon/BumpMap=Linear"},
          "malformed value 'Linear' for Moon/BumpMap (expected a whole number, the dialog's choices 0 to 2: Off, "
          "Linear, Periodic)"},
         ""},
        {{{"--set", "Gas/Color=red"},
          "malformed colour 'red' for Gas/Color (expected #RRGGBB, or 0xBBGGRR or its decimal)"},
         ""},
        {{{"--set", "Gas/Color=16777216"}, "malformed colour '16777216' for Gas/Color"}, ""},
        {{{"--set", "Gas/Color=-1"}, "malformed colour '-1' for Gas/Color"}, ""},
    };
    ExpectValues(cases, [](const CRenderOptions& o) {
        return o.overrides.size() == 1 ? o.overrides[0].second : "not one --set";
    });
}

// An exported recipe carries each setting as the element holds it, and an
// element holds what a hand-edited settings file gave it (Clouds=-7, the
// Moon's bump mode -7, a colour of -7): --set takes every such value, so
// the recipe replays.
TEST(RenderOptionsTest, SetTakesEveryValueAnElementHoldsFromOddSettings)
{
    CMemorySettingsStore odd;
    for (int tool = 0; tool < kToolCount; ++tool)
        for (const CParameterFacts& f : ToolParameters(tool)) {
            const std::size_t slash = f.setting.find('/');
            odd.WriteProfileString(f.setting.substr(0, slash), f.setting.substr(slash + 1),
                                   f.control == FieldControl::kReal ? "-1e30" : "-7");
        }
    CSettingsStore& previous = Profile();
    const std::int32_t state = GetRandomSeed();
    SetSettingsStore(&odd);
    for (int tool = 0; tool < kToolCount; ++tool) {
        std::unique_ptr<CDesignElement> element = CreateToolElement(tool);
        if (!element)
            continue;
        element->LoadDefaults();
        for (const CParameterFacts& f : ElementParameters(tool, *element)) {
            std::string value = f.defaultText, error;
            EXPECT_TRUE(CSettingCheck::Renderer().Check(f.setting, value, error)) << error;
        }
    }
    SetSettingsStore(&previous);
    SetRandomSeed(state);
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

// --scale takes a number from 1 to 16 and nothing else, and refuses a
// picture that would pass the largest one before any memory is taken.
TEST(RenderOptionsTest, ScaleTakesOneToSixteenAndRefusesTooLargeAPicture)
{
    const char* const malformed = "malformed --scale";
    const char* const tooLarge = "--scale: the picture of 1025x1024 at 16 times its size would be 16400x16384";
    const std::pair<COptionsCase, double> cases[] = {
        {{{"--scale", "1"}, nullptr}, 1.0},
        {{{"--scale", "2.5"}, nullptr}, 2.5},
        {{{"--scale=16"}, nullptr}, 16.0},
        {{{"--scale", "1e1"}, nullptr}, 10.0},
        {{{"--size", "1024x1024", "--scale", "16"}, nullptr}, 16.0},
        {{{"--scale", "0.5"}, malformed}, {}},
        {{{"--scale", "16.01"}, malformed}, {}},
        {{{"--scale", "-4"}, malformed}, {}},
        {{{"--scale", "4x"}, malformed}, {}},
        {{{"--scale", " 4"}, malformed}, {}},
        {{{"--scale", ""}, malformed}, {}},
        {{{"--scale", "nan"}, malformed}, {}},
        {{{"--scale", "inf"}, malformed}, {}},
        {{{"--size", "1025x1024", "--scale", "16"}, tooLarge}, {}},
    };
    ExpectValues(cases, [](const CRenderOptions& o) { return o.scale; });
}
