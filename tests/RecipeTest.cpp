// The recipe model and its writer without the editor: what a placement
// records, the deflated base picture, and the text of a recipe.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "TestHosts.h"
#include "tools/ParameterHelp.h"
#include "image/ImageBuffer.h"
#include "planets/LightSettings.h"
#include "tools/Recipe.h"
#include "tools/RecipeWriter.h"
#include "elements/Star.h"
#include "tools/ToolSet.h"

namespace {

// A recipe replays a placement only if it names every value the element
// keeps in the settings: what SaveDefaults writes is what it must record.
TEST(RecipeTest, APlacementRecordsEverySettingItsElementKeeps)
{
    for (int tool = kToolStarField; tool < kToolCount; ++tool) {
        SCOPED_TRACE(ToolName(tool));
        ScopedTestHosts hosts;
        std::unique_ptr<CDesignElement> element = CreateToolElement(tool);
        ASSERT_TRUE(element);
        element->LoadDefaults();
        element->SaveDefaults();
        std::set<std::string> saved, recorded;
        for (const auto& [key, text] : hosts.settings.WriteLog())
            saved.insert(key);
        for (const auto& [setting, text] : CRecipe::SettingsOf(tool, *element, CLightSettings()))
            recorded.insert(setting);
        EXPECT_FALSE(saved.empty());
        for (const std::string& key : saved)
            EXPECT_EQ(recorded.count(key), 1u) << key;
        EXPECT_EQ(recorded.count("Options/LightOrient"), tool >= kToolVenus ? 1u : 0u);
    }
}

TEST(RecipeTest, TheBasePictureIsKeptDeflatedAndComesBackExactly)
{
    CImageBuffer pattern, black, restored;
    MakePattern(pattern, 301, 203);   // rows with padding, one stripe
    MakePicture(black, 2100, 1500, 0);  // stripes on several threads
    for (const CImageBuffer* picture : {&pattern, &black}) {
        CRecipe recipe;
        recipe.StartFromPicture(picture->Width(), picture->Height(), 0);
        EXPECT_TRUE(recipe.BaseIsCurrentPicture());
        ASSERT_TRUE(recipe.BeforePlacement(*picture));
        EXPECT_FALSE(recipe.BaseIsCurrentPicture());
        ASSERT_TRUE(recipe.RestoreBase(restored));
        ASSERT_EQ(restored.ByteCount(), picture->ByteCount());
        EXPECT_EQ(std::memcmp(restored.Pixels(), picture->Pixels(), picture->ByteCount()), 0);
    }
    CRecipe recipe;
    recipe.StartFromPicture(2100, 1500, 0);
    recipe.BeforePlacement(black);
    EXPECT_LT(recipe.BaseBytes(), black.ByteCount() / 100);
}

TEST(RecipeTest, TheTextSetsOnlyWhatDiffersFromWhatTheRendererWouldUse)
{
    ScopedTestHosts hosts;
    CStar star;
    star.LoadDefaults();
    CRecipe recipe;
    recipe.StartBlank(320, 200, 0x102030);
    auto add = [&](int seed) {
        recipe.Add({.tool = kToolStar, .rect = CPixelRect(1, 2, 60, 70), .start = seed,
                    .settings = CRecipe::SettingsOf(kToolStar, star, CLightSettings())});
    };
    add(5);                                      // all built-in: no --set
    star.m_dRadius = 0.1 + 0.2;                  // a value "%lf" would round
    add(-6);
    add(7);                                      // unchanged since: no --set
    recipe.Add({.tool = kToolStarField, .rect = CPixelRect(0, 0, 320, 200), .continuesSequence = true,
                .start = 99});
    EXPECT_EQ(CRecipeWriter::Text(recipe, "unused"),
              "# made by Vastaria 1.50 (recipe 2): 4 placements on a 320x200 blank picture\n"
              "# vastaria-render --recipe THIS_FILE -o OUT.png makes the picture again\n"
              "--size 320x200\n--background 0x102030\n"
              "--seed 5\n--place star@1,2,60,70\n"
              "--set Star/Radius=0.30000000000000004\n--seed -6\n--place star@1,2,60,70\n"
              "--seed 7\n--place star@1,2,60,70\n"
              "--state 99\n--place starfield@0,0,320,200\n");
    for (std::size_t left : {3u, 2u, 1u, 0u}) {
        recipe.Undone();
        EXPECT_EQ(recipe.Steps().size(), left);
        EXPECT_TRUE(recipe.IsBlank());
    }
    recipe.Undone();  // an Undo that takes back no placement starts the recipe again
    EXPECT_TRUE(recipe.Steps().empty());
    EXPECT_FALSE(recipe.IsBlank());
    EXPECT_EQ(CRecipeWriter::BaseFileName("/a/b/sky.vrecipe"), "sky-base.png");
    EXPECT_EQ(CRecipeWriter::BaseFileName("notes"), "notes-base.png");
}

}  // namespace
