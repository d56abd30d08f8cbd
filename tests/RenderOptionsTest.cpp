// vastaria-render's command line: which -o names it writes and in which
// format.
#include <algorithm>
#include <gtest/gtest.h>

#include "cli/RenderOptions.h"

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

}  // namespace
