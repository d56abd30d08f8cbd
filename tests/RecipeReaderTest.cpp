// Recipe files as vastaria-render reads them: the line format, the refusals
// with their line numbers, and how the options of a recipe meet the command
// line's, --set and --seed taking effect in order.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "tools/RecipeReader.h"
#include "cli/RenderOptions.h"

namespace {

// Two tables feed CRecipeReader::Parse with text alone, and a fixture writes recipes to a scratch
// folder so that ParseRenderOptions can read them through --recipe. The first half checks how text
// is split into numbered option and value pairs, or refused. The second half checks what those
// pairs do once they are merged with the other arguments, ending in options.steps and
// options.overrides. Each case starts with fresh result objects, so nothing carries over from one
// to the next.
struct CLineCase {
    const char* text;
    // One source line may give several entries with the same number, as the first-format header
    // does below, so entries are matched by position and not looked up by number.
    std::vector<std::pair<int, std::pair<std::string, std::string>>> lines;  // number, option, value
};

TEST(RecipeReaderTest, LinesBecomeOptionsWithTheirValues)
{
    const CLineCase cases[] = {
        {"", {}},
        {"# only a comment\n\n   \n\t\n", {}},
        {"--size 64x48", {{1, {"--size", "64x48"}}}},
        {"  --size\t 64x48 \r\n# note\n--quiet\n",
         {{1, {"--size", "64x48"}}, {3, {"--quiet", ""}}}},
        // The value is the rest of the line, blanks inside kept.
        {"--set Lens Flare/Dropoff=2\n--set Nebula/Name=a  b c  \n",
         {{1, {"--set", "Lens Flare/Dropoff=2"}}, {2, {"--set", "Nebula/Name=a  b c"}}}},
        // Relative --input comes from the recipe's folder; nothing else moves.
        {"--input base.png\n--input /abs/b.png\n-o out.bmp\n--settings s.ini\n",
         {{1, {"--input", "/recipes/base.png"}},
          {2, {"--input", "/abs/b.png"}},
          {3, {"-o", "out.bmp"}},
          {4, {"--settings", "s.ini"}}}},
        {"#--place star@1,1,2,2\n  # --seed 4\n--seed 4", {{3, {"--seed", "4"}}}},
        // A byte-order mark before the first line is no part of it; standard
        // input is no file of the recipe's folder.
        {"\xEF\xBB\xBF--size 8x8\n--input -\n", {{1, {"--size", "8x8"}}, {2, {"--input", "-"}}}},
        {"\xEF\xBB\xBF# made by hand\n--seed 1\n", {{2, {"--seed", "1"}}}},
        // The editor's first format fixed the nebula's and the gas's detail
        // to the picture; its own --set lines come after and win.
        {"# made by Vastaria 1.50: 1 placement on a 8x8 blank picture\n--set Gas/ScaleDetail=1\n",
         {{1, {"--set", "Nebula/ScaleDetail=0"}},
          {1, {"--set", "Gas/ScaleDetail=0"}},
          {2, {"--set", "Gas/ScaleDetail=1"}}}},
        {"\xEF\xBB\xBF# made by Vastaria 1.50: 0 steps\n",
         {{1, {"--set", "Nebula/ScaleDetail=0"}}, {1, {"--set", "Gas/ScaleDetail=0"}}}},
        {"# made by Vastaria 1.50 (recipe 2): 1 placement\n--seed 1\n", {{2, {"--seed", "1"}}}},
        {"--seed 1\n# made by Vastaria 1.50: 1 placement\n", {{1, {"--seed", "1"}}}},
    };
    for (const CLineCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CRecipeLine> lines;
        std::string error;
        ASSERT_TRUE(CRecipeReader::Parse(c.text, "/recipes", lines, error)) << error;
        // Fatal, because the loop below indexes c.lines by the positions of lines.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].number, c.lines[i].first);
            EXPECT_EQ(lines[i].option, c.lines[i].second.first);
            EXPECT_EQ(lines[i].value, c.lines[i].second.second);
        }
    }
}

TEST(RecipeReaderTest, BadLinesAreRefusedWithTheirNumber)
{
    // The first strings are std::string so that one can hold a NUL. That case passes its length,
    // 20 = 9 for the first line + 8 for "--seed 2" + the NUL, the x and the newline; without it
    // the text would end at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"--size 8x8\nplace star@1,1,4,4\n", "line 2: 'place star@1,1,4,4' is not an option"},
        {"-\n", "line 1: '-' is not an option"},
        {"\n\n--recipe other.vrecipe\n", "line 3: a recipe cannot read another recipe"},
        {"--size 8x8\n--version\n", "line 2: --version belongs on the command line"},
        {"--help\n", "line 1: --help belongs on the command line"},
        {"# list\n-h starfield\n", "line 2: -h belongs on the command line"},
        {"--size 8x8\n\xEF\xBB\xBF--seed 1\n", "line 2: '\xEF\xBB\xBF--seed 1' is not an option"},
        {"--size 8x8\n--set A/B=" + std::string(5000, 'x') + "\n", "line 2: longer than 4096 characters"},
        {std::string("--seed 1\n--seed 2\0x\n", 20), "line 2: holds a NUL byte"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<CRecipeLine> lines;
        std::string error;
        // The folder can be empty here because no case has an --input to resolve against it.
        EXPECT_FALSE(CRecipeReader::Parse(text, "", lines, error));
        // rfind from position 0 can match only at the start, so this is a prefix test: the message
        // may go on after the expected text.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

class RecipeOptionsTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Must stay declared before m_dir, which is initialised from it; members are built in
    // declaration order.
    CScratchDir m_scratch{"recipe"};
    const std::string m_dir = m_scratch.Path().string();
};

// Each --place closes a step that takes the --set, --seed and --state given since the previous
// one. Here the first step gets radius 0.25 and seed 7, the second radius 0.5 and state 99, and
// the command line's later --set belongs to neither.
TEST_F(RecipeOptionsTest, ARecipesOptionsMeetTheCommandLinesInOrder)
{
    const std::string recipe = Write("sky.vrecipe",
                                     "# a test\n--input sky-base.png\n--set Star/Radius=0.25\n--seed 7\n"
                                     "--place star@1,2,30,40\n--set Star/Radius=0.5\n--state 99\n"
                                     "--place starfield@0,0,64,48\n-o inside.bmp\n");
    CRenderOptions options;
    std::string error;
    ASSERT_TRUE(ParseRenderOptions({"--recipe", recipe, "-o", "after.bmp", "--set", "Star/ColorLow=0x0000FF"},
                                   options, error))
        << error;
    EXPECT_TRUE(options.recipe);
    EXPECT_EQ(options.inputPath, m_dir + "/sky-base.png");
    // The recipe's own -o inside.bmp was read first, at the place of --recipe, so the later -o
    // replaces it.
    EXPECT_EQ(options.outputPath, "after.bmp");
    // Fatal, since both steps are indexed next.
    ASSERT_EQ(options.steps.size(), 2u);
    using Sets = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(options.steps[0].before.overrides, (Sets{{"Star/Radius", "0.25"}}));
    EXPECT_EQ(options.steps[0].before.seed, 7);
    // Only the change made since the first step is listed; the earlier 0.25 is not repeated.
    EXPECT_EQ(options.steps[1].before.overrides, (Sets{{"Star/Radius", "0.5"}}));
    // Seed 7 stays with the first step; the second starts from its state instead.
    EXPECT_EQ(options.steps[1].before.seed, std::nullopt);
    EXPECT_EQ(options.steps[1].before.state, 99);
    // After the last --place: as if given before the first.
    EXPECT_EQ(options.overrides, (Sets{{"Star/ColorLow", "0x0000FF"}}));
}

TEST_F(RecipeOptionsTest, BadRecipesAreRefusedNamingFileAndLine)
{
    const std::string folder = m_dir;
    const std::pair<std::string, std::string> cases[] = {
        {"--size 8x8\n\n--size abc\n", "line 3: malformed size 'abc'"},
        {"--bogus 1\n", "line 1: unknown argument '--bogus'"},
        {"--quiet please\n", "line 1: --quiet takes no value"},
        {"--size 8x8\n--seed\n", "line 2: --seed needs a value"},
        {"--place comet@1,1,2,2\n", "line 1: unknown tool 'comet'"},
    };
    for (const auto& [text, message] : cases) {
        // Every case reuses one name; opening the stream truncates the file, so no text of the
        // previous case remains.
        const std::string path = Write("bad.vrecipe", text);
        CRenderOptions options;
        std::string error;
        EXPECT_FALSE(ParseRenderOptions({"--recipe", path, "-o", "x.bmp"}, options, error));
        EXPECT_EQ(error.rfind("recipe '" + path + "' " + message, 0), 0u) << error;
    }
    // One byte past the limit.
    const std::string big = Write("big.vrecipe", std::string(CRecipeReader::kMaxFileBytes + 1, '#'));
    // These fail before any line is looked at, so their messages carry no line number. The folder
    // exists but is not a regular file, which sets it apart from the missing name.
    const std::pair<std::string, std::string> files[] = {
        {m_dir + "/missing.vrecipe", "cannot read recipe '" + m_dir + "/missing.vrecipe': No such file"},
        {folder, "cannot read recipe '" + folder + "': not a regular file"},
        {big, "recipe '" + big + "' is larger than 1 MiB"},
        {"", "--recipe needs a file name"},
    };
    for (const auto& [path, message] : files) {
        CRenderOptions options;
        std::string error;
        EXPECT_FALSE(ParseRenderOptions({"--recipe", path, "-o", "x.bmp"}, options, error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

}  // namespace
