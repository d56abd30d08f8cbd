// Replaying recipes: placements, pastes, cuts, clears and hidden steps,
// applied by hand as the editor applies them, give the same picture when the
// player replays them, when the writer's recipe is read back by the core, and
// when vastaria-render replays that recipe; and the recipe lines refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "ScratchDir.h"
#include "TestHosts.h"
#include "cli/RenderOptions.h"
#include "elements/Color.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"
#include "tools/Recipe.h"
#include "tools/RecipePlayer.h"
#include "tools/RecipeReader.h"
#include "tools/RecipeWriter.h"
#include "tools/StepList.h"
#include "tools/ToolSet.h"

namespace {

bool SamePicture(const CImageBuffer& a, const CImageBuffer& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.ByteCount() == b.ByteCount() &&
           std::memcmp(a.Pixels(), b.Pixels(), a.ByteCount()) == 0;
}

// A blank picture as --size and --background make it.
void MakeBlank(CUndoableImage& picture, int width, int height, std::uint32_t background)
{
    ASSERT_TRUE(picture.Image().Create(width, height));
    picture.Image().Fill(CColor(background, true).Packed());
}

// The editor's steps done by hand, each recorded as the editor records it:
// the tools made at start, a dragged placement seeded, a star field click
// going on from the generator, a paste blitted, a cut or clear filled. A
// hidden step is recorded and not applied.
class CEditorByHand {
public:
    CEditorByHand(int width, int height, std::uint32_t background)
    {
        for (int i = 0; i < kToolCount; ++i)
            if ((m_tools[i] = CreateToolElement(i)))
                m_tools[i]->LoadDefaults();
        MakeBlank(picture, width, height, background);
        recipe.StartBlank(width, height, background);
    }
    CStar& Star() { return dynamic_cast<CStar&>(*m_tools[kToolStar]); }

    void Drag(int tool, const CPixelRect& rect, std::int32_t seed, bool hidden = false)
    {
        if (!hidden)
            PlaceDraggedElement(picture, *m_tools[tool], rect, seed);
        Record({.tool = tool, .rect = rect, .start = seed}, hidden);
    }
    void Click(const CPixelRect& rect, bool hidden = false)
    {
        const std::int32_t state = GetRandomSeed();
        if (!hidden)
            RenderIntoRect(picture, *m_tools[kToolStarField], rect);
        Record({.tool = kToolStarField, .rect = rect, .continuesSequence = true, .start = state}, hidden);
    }
    void Paste(std::shared_ptr<const CImageBuffer> source, CPixelPoint at, bool transparent = false,
               std::uint32_t color = 0, std::uint32_t tolerance = 0)
    {
        const CPixelRect rect(at.x, at.y, at.x + source->Width(), at.y + source->Height());
        CPixelRect rows = rect;
        picture.Image().FlipRect(rows);
        picture.Image().Blit(*source, rows, transparent, color, tolerance);
        recipe.Add({.rect = rect, .kind = CRecipeStep::Kind::kPaste, .picture = std::move(source),
                    .transparent = transparent, .color = color, .tolerance = tolerance});
    }
    void Fill(CRecipeStep::Kind kind, const CPixelRect& rect, std::uint32_t color, bool hidden = false)
    {
        CPixelRect rows = rect;
        picture.Image().FlipRect(rows);
        if (!hidden)
            picture.Image().FillRect(CColor(color, true).Packed(), rows);
        recipe.Add({.rect = rect, .kind = kind, .hidden = hidden, .color = color});
    }

    CUndoableImage picture;
    CRecipe recipe;

private:
    void Record(CRecipeStep step, bool hidden)
    {
        step.settings = CRecipe::SettingsOf(step.tool, *m_tools[step.tool], CLightSettings());
        step.hidden = hidden;
        recipe.Add(std::move(step));
    }

    std::array<std::unique_ptr<CDesignElement>, kToolCount> m_tools;
};

CRecipePlayer::Result Replay(std::span<const CRecipeStep> steps, CUndoableImage& picture)
{
    CRecipePlayer player;
    const CRecipePlayer::Result begun = player.Begin();
    return begun == CRecipePlayer::Result::kDone ? player.Play(steps, picture) : begun;
}

class RecipePlayerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    ScopedTestHosts m_hosts;  // the built-in settings, as a recipe starts from
    CScratchDir m_scratch{"player"};
    const std::string m_dir = m_scratch.Path().string();
};

std::shared_ptr<const CImageBuffer> Pattern(int width, int height)
{
    auto picture = std::make_shared<CImageBuffer>();
    MakePattern(*picture, width, height);
    return picture;
}

TEST_F(RecipePlayerTest, EveryKindOfStepReplaysAsTheEditorMadeIt)
{
    CEditorByHand editor(96, 64, 0x102030);
    editor.Drag(kToolStar, {10, 8, 50, 40}, 11);
    editor.Paste(Pattern(40, 30), {-10, 40});  // out at the left and the bottom
    // Out at the right and the top; the colour of the pattern's pixel (8, 5),
    // blue first, with a tolerance that leaves out a band around it.
    const std::uint32_t packed = ((8 * 37 + 5 * 11) & 0xFF) << 16 | ((8 * 5) & 0xFF) << 8 | ((5 * 3) & 0xFF);
    editor.Paste(Pattern(36, 20), {70, -5}, true, CColor(packed, false).ColorRef(), 0x281E14);
    editor.Fill(CRecipeStep::Kind::kClear, {0, 0, 96, 64}, 0xFFFFFF, true);
    editor.Fill(CRecipeStep::Kind::kClear, {20, 20, 40, 30}, 0x0000FF);
    editor.Click({0, 0, 96, 64});
    editor.Star().m_dRadius = 0.45;
    editor.Drag(kToolStar, {0, 0, 96, 64}, 3, true);
    editor.Click({0, 0, 96, 64}, true);
    editor.Fill(CRecipeStep::Kind::kCut, {60, 10, 90, 30}, 0x00FF00);
    editor.Drag(kToolStar, {30, 30, 80, 60}, -5);
    const CImageBuffer& expected = editor.picture.Image();

    CUndoableImage replayed;
    MakeBlank(replayed, 96, 64, 0x102030);
    ASSERT_EQ(Replay(editor.recipe.Steps(), replayed), CRecipePlayer::Result::kDone);
    EXPECT_TRUE(SamePicture(replayed.Image(), expected));

    // Written beside its pictures, read back and replayed.
    const std::string recipe = Path("sky.vrecipe");
    std::string reason;
    ASSERT_TRUE(CRecipeWriter::Export(editor.recipe, expected, recipe, reason)) << reason;
    const std::string text = CRecipeWriter::Text(editor.recipe, "", recipe);
    EXPECT_NE(text.find("--paste sky-paste-1.png@-10,40\n"), std::string::npos) << text;
    EXPECT_NE(text.find("--paste-transparent sky-paste-2.png@70,-5,0x" ), std::string::npos) << text;
    EXPECT_NE(text.find(",20,30,40\n--hidden\n--clear 0,0,96,64,0xFFFFFF\n"), std::string::npos) << text;
    // The steps come back through the core alone, as the editor reads them.
    std::vector<CRecipeLine> lines;
    ASSERT_TRUE(CRecipeReader::Read(recipe, lines, reason)) << reason;
    CStepList list;
    for (const CRecipeLine& line : lines)
        if (CStepList::Takes(line.option))
            ASSERT_TRUE(list.Take(line.option, line.value, reason)) << reason;
    ASSERT_TRUE(list.Finish(reason)) << reason;
    CUndoableImage read;
    MakeBlank(read, 96, 64, 0x102030);
    ASSERT_EQ(Replay(list.RecipeSteps(), read), CRecipePlayer::Result::kDone);
    EXPECT_TRUE(SamePicture(read.Image(), expected));

    // And by the program.
    const std::string command = std::string(VASTARIA_RENDER) + " --quiet --recipe " + recipe + " -o " + Path("out.png");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    CImageBuffer rendered;
    ASSERT_TRUE(rendered.LoadPng(Path("out.png"), 0));
    EXPECT_TRUE(SamePicture(rendered, expected));
}

// A replay from a later step takes the settings and the selection of the
// steps before it, which are already in the picture.
TEST_F(RecipePlayerTest, AReplayFromALaterStepDrawsOnlyFromThere)
{
    CRenderOptions options;
    std::string error;
    ASSERT_TRUE(ParseRenderOptions({"--size", "80x60", "--set", "StarField/Density=0.05", "--select", "5,5,40,30",
                                    "--state", "77", "--place", "starfield", "--clear", "0,0,80,60,0x000000",
                                    "--state", "78", "--place", "starfield", "-o", "x.bmp"},
                                   options, error))
        << error;
    const std::vector<CRecipeStep> steps = options.RecipeSteps();
    CUndoableImage whole, tail;
    MakeBlank(whole, 80, 60, 0);
    MakeBlank(tail, 80, 60, 0);
    ASSERT_EQ(Replay(steps, whole), CRecipePlayer::Result::kDone);
    CRecipePlayer player;
    ASSERT_EQ(player.Begin(), CRecipePlayer::Result::kDone);
    ASSERT_EQ(player.Play(steps, tail, 3), CRecipePlayer::Result::kDone);
    EXPECT_TRUE(SamePicture(whole.Image(), tail.Image()));
    // The stars stayed in the selection.
    bool outside = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            outside = outside || ((x < 5 || x >= 40 || y < 5 || y >= 30) && whole.Image().GetPixel(x, 59 - y) != 0);
    EXPECT_FALSE(outside);
}

// The renderer keeps no undo copies: every tool, drawn over a pattern and
// over the tools before it, gives the pixels it gives with them, the planets
// still drawing from their region's copy; and a star field over the whole
// picture leaves no second picture behind.
TEST_F(RecipePlayerTest, WithoutUndoCopiesEveryToolDrawsWhatItDrawsWithThem)
{
    std::vector<CRecipeStep> steps;
    for (int tool = kToolStarField; tool < kToolCount; ++tool)
        steps.push_back({.tool = tool, .rect = CPixelRect(4 * tool, 3 * tool, 40 + 5 * tool, 36 + 4 * tool),
                         .continuesSequence = tool == kToolStarField, .start = 100 + tool});
    steps.push_back({.tool = kToolStarField, .rect = CPixelRect(0, 0, 96, 80), .continuesSequence = true, .start = 7});
    CUndoableImage kept, none;
    MakePattern(kept.Image(), 96, 80);
    MakePattern(none.Image(), 96, 80);
    none.KeepNoUndo();
    // As in a renderer just started: making the tools draws numbers too.
    SetRandomSeed(1);
    ASSERT_EQ(Replay(steps, kept), CRecipePlayer::Result::kDone);
    SetRandomSeed(1);
    ASSERT_EQ(Replay(steps, none), CRecipePlayer::Result::kDone);
    EXPECT_TRUE(SamePicture(kept.Image(), none.Image()));
    EXPECT_TRUE(kept.CanUndo());
    EXPECT_FALSE(none.CanUndo());
}

// A player made in the middle of a session (a change in the editor, an
// opened project, Export at Size) makes its tools as a freshly started
// renderer does, whatever the generator has drawn since: the Earth draws
// its clouds' distortion as it is made and never again, and a star field
// with no state of its own goes on from where making the tools left it.
TEST_F(RecipePlayerTest, APlayerMadeLaterDrawsAsAFreshOne)
{
    const std::vector<CRecipeStep> steps = {
        {.tool = kToolStarField, .rect = CPixelRect(0, 0, 64, 64)},  // from where making the tools left it
        {.tool = kToolEarth, .rect = CPixelRect(2, 3, 62, 63), .start = 5},
    };
    CUndoableImage fresh, later;
    MakePattern(fresh.Image(), 64, 64);
    MakePattern(later.Image(), 64, 64);
    SetRandomSeed(kRandomStartState);
    ASSERT_EQ(Replay(steps, fresh), CRecipePlayer::Result::kDone);
    SetRandomSeed(987654);
    ASSERT_EQ(Replay(steps, later), CRecipePlayer::Result::kDone);
    EXPECT_TRUE(SamePicture(fresh.Image(), later.Image()));
}

TEST_F(RecipePlayerTest, APictureThatCannotBeWrittenLeavesTheRecipeAsItWas)
{
    CEditorByHand editor(32, 32, 0);
    editor.Paste(Pattern(8, 8), {1, 1});
    editor.Paste(Pattern(9, 9), {2, 2});
    const std::string recipe = Write("sky.vrecipe", "--size 4x4\n");
    std::filesystem::create_directory(Path("sky-paste-2.png"));
    std::string reason;
    EXPECT_FALSE(CRecipeWriter::Export(editor.recipe, editor.picture.Image(), recipe, reason));
    EXPECT_NE(reason.find("sky-paste-2.png"), std::string::npos) << reason;
    std::ifstream in(recipe);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "--size 4x4\n");
}

TEST_F(RecipePlayerTest, BadStepLinesAreRefusedWithTheirLine)
{
    CImageBuffer small;
    MakePattern(small, 4, 4);
    ASSERT_TRUE(small.SavePng(Path("small.png")));
    Write("notes.png", "not a picture\n");
    ASSERT_EQ(mkfifo(Path("fifo.png").c_str(), 0600), 0);
    // A bitmap header that claims 30000 x 30000 pixels, more than a picture may hold.
    const unsigned char header[54] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                      0x30, 0x75, 0, 0, 0x30, 0x75, 0, 0, 1, 0, 24};
    const std::string huge = std::string(reinterpret_cast<const char*>(header), 54) + std::string(100, '\0');
    Write("huge.bmp", huge);
    const std::pair<std::string, std::string> cases[] = {
        {"--paste missing.png@0,0", "cannot read pasted '" + Path("missing.png") + "': cannot open the file"},
        {"--paste fifo.png@0,0", "cannot read pasted '" + Path("fifo.png") + "': cannot open the file"},
        {"--paste notes.png@0,0",
         "cannot read pasted '" + Path("notes.png") + "': not a bitmap or PNG file this program reads"},
        {"--paste huge.bmp@0,0", "cannot read pasted '" + Path("huge.bmp") + "': Out of memory."},
        {"--paste small.png", "malformed --paste '" + Path("small.png") + "' (expected FILE@LEFT,TOP)"},
        {"--paste small.png@1,2,3", "malformed --paste"},
        {"--paste @1,2", "malformed --paste"},
        {"--paste-transparent small.png@1,2", "malformed --paste-transparent"},
        {"--paste-transparent small.png@1,2,#000000,1,2,256", "malformed --paste-transparent"},
        {"--paste-transparent small.png@1,2,black,1,2,3", "malformed --paste-transparent"},
        {"--cut 0,0,4,4", "malformed --cut '0,0,4,4' (expected LEFT,TOP,RIGHT,BOTTOM,COLOUR)"},
        {"--clear 0,0,4000000000,4,0x000000", "malformed --clear"},
        {"--clear 0,0,4,x,0x000000", "malformed --clear"},
        {"--hidden now", "--hidden takes no value"},
        {"--paste-opaque small.png@0,0", "unknown argument '--paste-opaque'"},
    };
    for (const auto& [line, message] : cases) {
        const std::string recipe = Write("bad.vrecipe", "--size 8x8\n" + line + "\n--place star@0,0,4,4\n");
        CRenderOptions options;
        std::string error;
        EXPECT_FALSE(ParseRenderOptions({"--recipe", recipe, "-o", "x.bmp"}, options, error)) << line;
        EXPECT_EQ(error.rfind("recipe '" + recipe + "' line 2: " + message, 0), 0u) << error;
    }
    CRenderOptions options;
    std::string error;
    EXPECT_FALSE(ParseRenderOptions({"--size", "8x8", "--place", "star@0,0,4,4", "--hidden", "-o", "x.bmp"},
                                    options, error));
    EXPECT_EQ(error, "--hidden hides the step after it, and none follows");
}

}  // namespace
