// A design made again at K times its size: vastaria-render --scale gives the
// recipe's own picture at 1, a picture that reduced looks like it at 4, and
// puts rectangles, the selection and transparent pastes where the factor
// says; an enlarged window of a picture is that part of the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ScratchDir.h"
#include "TestHosts.h"
#include "elements/Color.h"
#include "image/ImageBuffer.h"
#include "image/ImageResampler.h"
#include "image/UndoableImage.h"
#include "DetailLikeness.h"
#include "tools/RecipePlayer.h"

namespace {

class RecipeScalerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    // vastaria-render on the arguments; its exit status.
    int Render(const std::string& arguments) const
    {
        const std::string command = std::string(VASTARIA_RENDER) + " --quiet " + arguments + " 2>" + Path("err");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const
    {
        std::ifstream in(Path("err"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Bytes(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Load(const std::string& name, CImageBuffer& image) const { ASSERT_TRUE(image.LoadPng(Path(name), 0)); }

    CScratchDir m_scratch{"scale"};
    const std::string m_dir = m_scratch.Path().string();
};

// A disk with a soft rim on a gradient: detail that an enlargement keeps.
void MakeDisk(CImageBuffer& image, int width, int height)
{
    ASSERT_TRUE(image.Create(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot(x - width / 2.0, y - height / 2.0) / (height / 3.0);
            const int inside = int(255 * std::clamp(1.5 - d, 0.0, 1.0));
            image.FillRect(std::uint32_t(inside) << 16 | std::uint32_t(inside / 2) << 8 | std::uint32_t(4 * x),
                           {x, y, x + 1, y + 1});
        }
}

bool SamePixels(const CImageBuffer& a, const CImageBuffer& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Pixels(), b.Pixels(), a.ByteCount()) == 0;
}

}  // namespace

// The recipe holds every kind of thing --scale touches: elements drawn into
// their rectangles, a star field click, a pasted picture and a planet.
TEST_F(RecipeScalerTest, ScaleOneIsTheRecipeAndFourLooksLikeItReduced)
{
    CImageBuffer paste;
    MakeDisk(paste, 48, 36);
    ASSERT_TRUE(paste.SavePng(Path("disk.png")));
    std::ofstream(Path("sky.vrecipe")) << "--size 160x120\n--background 0x100804\n"
                                          "--seed 3\n--place star@10,10,70,70\n"
                                          "--seed 4\n--place vortex@70,20,150,100\n"
                                          "--set StarField/Density=0.002\n--state 5\n--place starfield@0,0,160,60\n"
                                          "--paste disk.png@4,76\n"
                                          "--seed 6\n--place moon@96,60,152,116\n";
    ASSERT_EQ(Render("--recipe " + Path("sky.vrecipe") + " -o " + Path("1.png")), 0) << Errors();
    ASSERT_EQ(Render("--recipe " + Path("sky.vrecipe") + " --scale 1 -o " + Path("s1.png")), 0) << Errors();
    ASSERT_EQ(Render("--recipe " + Path("sky.vrecipe") + " --scale 4 -o " + Path("s4.png")), 0) << Errors();
    EXPECT_EQ(Bytes("1.png"), Bytes("s1.png"));

    CImageBuffer one, four;
    Load("1.png", one);
    Load("s4.png", four);
    ASSERT_EQ(four.Width(), 640);
    ASSERT_EQ(four.Height(), 480);
    // Over the whole picture with a 7 x 7 blur: detail finer than that is
    // new at a larger size, drawn afresh (the finest octaves of the vortex's
    // noise, the moon's surface points, and the star field's stars, which
    // fall anywhere: 3 x 3 gives 0.61 for this recipe, 5 x 5 0.78).
    const CDetailLikeness likeness = DetailLikeness(one, four, {.blurReach = 3, .wholePicture = true});
    RecordProperty("detail_correlation", std::to_string(likeness.correlation));
    EXPECT_GE(likeness.correlation, 0.8);
}

// The nebula's and the gas's detail follows their size, so at 4x they are
// their 1x selves enlarged, by the measure a single element is held to.
TEST_F(RecipeScalerTest, CloudsAtFourTimesTheSizeAreTheirOneTimesSelves)
{
    std::ofstream(Path("clouds.vrecipe")) << "--size 160x120\n"
                                             "--seed 7\n--place nebula@0,0,160,120\n"
                                             "--seed 8\n--place gas@20,10,150,110\n";
    ASSERT_EQ(Render("--recipe " + Path("clouds.vrecipe") + " -o " + Path("1.png")), 0) << Errors();
    ASSERT_EQ(Render("--recipe " + Path("clouds.vrecipe") + " --scale 4 -o " + Path("4.png")), 0) << Errors();
    CImageBuffer one, four;
    Load("1.png", one);
    Load("4.png", four);
    const CDetailLikeness likeness = DetailLikeness(one, four);
    RecordProperty("detail_correlation", std::to_string(likeness.correlation));
    EXPECT_GE(likeness.correlation, 0.8);
    EXPECT_LT(likeness.meanDifference, 4.0);
}

// Edges land on floor(e x K + 0.5) each: the two clears that meet at 1x
// still meet, and a star field click fills the scaled selection alone.
TEST_F(RecipeScalerTest, RectanglesAndTheSelectionLandOnTheScaledEdges)
{
    for (const double factor : {1.5, 2.5, 3.7}) {
        SCOPED_TRACE(factor);
        char text[32];
        std::snprintf(text, sizeof text, "%g", factor);
        ASSERT_EQ(Render(std::string("--size 40x30 --clear 3,4,11,9,0x0000FF --clear 11,4,17,9,0x00FF00 "
                                     "--select 21,11,35,25 --set StarField/Density=0.2 --set StarField/LargeStars=0 "
                                     "--place starfield "
                                     "--scale ") +
                         text + " -o " + Path("r.png")),
                  0)
            << Errors();
        CImageBuffer image;
        Load("r.png", image);
        auto edge = [factor](int e) { return int(std::floor(e * factor + 0.5)); };
        ASSERT_EQ(image.Width(), edge(40));
        ASSERT_EQ(image.Height(), edge(30));
        const CPixelRect red(edge(3), edge(4), edge(11), edge(9)), green(edge(11), edge(4), edge(17), edge(9)),
            selection(edge(21), edge(11), edge(35), edge(25));
        int stars = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                auto in = [x, y](const CPixelRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
                const std::uint32_t pixel = image.GetPixel(x, image.Height() - 1 - y);
                if (in(red))
                    ASSERT_EQ(pixel, 0xFF0000u) << x << "," << y;
                else if (in(green))
                    ASSERT_EQ(pixel, 0x00FF00u) << x << "," << y;
                else if (in(selection))
                    stars += pixel != 0;
                else
                    ASSERT_EQ(pixel, 0u) << x << "," << y;
            }
        EXPECT_GT(stars, selection.Width() * selection.Height() / 20);
    }
}

// A transparent paste leaves out what it left out at 1x, each pixel by the
// nearest source pixel, and the key colour does not bleed into what it keeps.
TEST_F(RecipeScalerTest, ATransparentPasteLeavesOutTheScaledPixelsItLeftOut)
{
    ScopedTestHosts hosts;
    auto source = std::make_shared<CImageBuffer>();
    ASSERT_TRUE(source->Create(13, 9));
    source->Fill(0xFFFFFF);
    auto keyed = [](int x, int y) { return (x * 7 + y * 3) % 5 == 0; };  // image coordinates
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            if (keyed(x, y))  // within the tolerance of the black key
                source->FillRect(0x030201, {x, 8 - y, x + 1, 9 - y});
    const CRecipeStep paste{.rect = CPixelRect(-2, 3, 11, 12),
                            .kind = CRecipeStep::Kind::kPaste,
                            .picture = source,
                            .transparent = true,
                            .color = 0x000000,
                            .tolerance = 0x040404};
    for (const int factor : {3, 4}) {
        SCOPED_TRACE(factor);
        CUndoableImage picture;
        ASSERT_TRUE(picture.Image().Create(20 * factor, 16 * factor));
        picture.Image().Fill(0x204060);
        CRecipePlayer player;
        player.scale.emplace(factor);
        ASSERT_EQ(player.Begin(), CRecipePlayer::Result::kDone);
        ASSERT_EQ(player.Play(std::span(&paste, 1), picture), CRecipePlayer::Result::kDone);
        const CImageBuffer& image = picture.Image();
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const int sx = x / factor - paste.rect.left, sy = y / factor - paste.rect.top;
                const bool inside = sx >= 0 && sx < 13 && sy >= 0 && sy < 9;
                const std::uint32_t expected = !inside || keyed(sx, sy) ? 0x204060 : 0xFFFFFF;
                ASSERT_EQ(image.GetPixel(x, image.Height() - 1 - y), expected) << x << "," << y;
            }
    }
}

// A paste reaching far past the picture is enlarged only where it lands:
// such a window, in any place, is that part of the whole enlargement, also
// across the runs of columns and the bands of rows the filter works in.
TEST_F(RecipeScalerTest, AnEnlargedWindowIsThatPartOfTheWhole)
{
    CImageBuffer source;
    MakePattern(source, 300, 150);
    const int width = 991, height = 600;
    for (const bool keyedPaste : {false, true}) {
        SCOPED_TRACE(keyedPaste);
        auto resample = [&](const CPixelRect& window, CImageBuffer& out) {
            return keyedPaste ? CImageResampler::ResampleKeyed(source, width, height, window, 0x000000, 0x303030, out)
                              : CImageResampler::Resample(source, width, height, window, out);
        };
        CImageBuffer whole;
        ASSERT_TRUE(resample(CPixelRect(0, 0, width, height), whole));
        for (const CPixelRect& window : {CPixelRect(5, 7, 600, 30), CPixelRect(511, 0, 513, 600),
                                         CPixelRect(990, 599, 991, 600), CPixelRect(300, 330, 991, 360)}) {
            CImageBuffer part;
            ASSERT_TRUE(resample(window, part));
            CPixelRect rows = window;
            whole.FlipRect(rows);
            std::unique_ptr<CImageBuffer> cut = whole.CopyRect(rows);
            ASSERT_TRUE(cut);
            EXPECT_TRUE(SamePixels(part, *cut)) << window.left << "," << window.top;
        }
    }
}

// Too large a picture from --input is refused as a bad argument, and
// nothing is written.
TEST_F(RecipeScalerTest, AnInputTooLargeAtTheScaleIsRefused)
{
    CImageBuffer input;
    ASSERT_TRUE(input.Create(1100, 1000));
    ASSERT_TRUE(input.SavePng(Path("in.png")));
    EXPECT_EQ(Render("--input " + Path("in.png") + " --scale 16 -o " + Path("out.png")), 2);
    EXPECT_NE(Errors().find("17600x16000 pixels, more than a picture may hold"), std::string::npos) << Errors();
    EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}
