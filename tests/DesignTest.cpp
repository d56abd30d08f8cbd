// The design the picture is made of: random sessions of placements, star
// field clicks, pastes, cuts and clears, changes of earlier steps' values,
// seeds and rectangles, deletes, hides, shows and walks of Undo and Redo,
// each giving the picture that the design's steps replayed from scratch
// give, also once written as a recipe and read back; and a cancelled re-render that leaves everything as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "ScratchDir.h"
#include "TestHosts.h"
#include "elements/Color.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "history/Design.h"
#include "history/EditHistory.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"
#include "tools/Recipe.h"
#include "tools/RecipeReader.h"
#include "tools/RecipeWriter.h"
#include "tools/StepList.h"
#include "tools/ToolSet.h"

namespace {

std::vector<std::uint8_t> Bytes(const CImageBuffer& image)
{
    return std::vector<std::uint8_t>(image.Pixels(), image.Pixels() + image.ByteCount());
}

// The editor's part, as the document plays it: each command renders into
// the picture, becomes a step of the design and of the history; a change
// of a step re-renders through the design. pictures holds the picture at
// every position of the history, counting the steps it let go.
class CSession {
public:
    static constexpr int kWidth = 64, kHeight = 48;

    CSession()
    {
        for (int i = 0; i < kToolCount; ++i)
            if ((m_tools[i] = CreateToolElement(i)))
                m_tools[i]->LoadDefaults();
        MakePattern(m_base, kWidth, kHeight);
        Restart();
        history.SetBudget(std::size_t(1) << 30);
    }

    // The base becomes the picture: a new design and history.
    void Restart()
    {
        picture.Image().Create(kWidth, kHeight);
        std::copy_n(m_base.Pixels(), m_base.ByteCount(), picture.Image().Pixels());
        pictures.assign(1, Bytes(picture.Image()));
    }

    void Drag(int tool, const CPixelRect& rect, std::int32_t seed)
    {
        const PlacementOutcome outcome = PlaceDraggedElement(picture, *m_tools[tool], rect, seed);
        if (outcome.result == PlacementResult::kPlaced)
            AddPlacement({.tool = tool, .rect = rect, .start = seed});
    }
    void Click(const CPixelRect& rect)
    {
        const std::int32_t state = GetRandomSeed();
        const PlacementOutcome outcome = RenderIntoRect(picture, *m_tools[kToolStarField], rect);
        if (outcome.result == PlacementResult::kPlaced)
            AddPlacement({.tool = kToolStarField, .rect = rect, .continuesSequence = true, .start = state});
    }
    void Paste(std::shared_ptr<const CImageBuffer> source, CPixelPoint at, bool transparent, std::uint32_t color,
               std::uint32_t tolerance)
    {
        CRecipeStep step{.rect = {at.x, at.y, at.x + source->Width(), at.y + source->Height()},
                         .kind = CRecipeStep::Kind::kPaste};
        step.picture = source;
        step.transparent = transparent;
        step.color = color;
        step.tolerance = tolerance;
        Record("Paste", step, [&](const CPixelRect& rows) {
            picture.Image().Blit(*source, rows, transparent, color, tolerance);
        });
    }
    void Fill(CRecipeStep::Kind kind, const CPixelRect& rect, std::uint32_t color)
    {
        CRecipeStep step{.rect = rect, .kind = kind};
        step.color = color;
        Record("Clear", step,
               [&](const CPixelRect& rows) { picture.Image().FillRect(CColor(color, true).Packed(), rows); });
    }

    void SetStarRadius(double radius) { dynamic_cast<CStar&>(*m_tools[kToolStar]).m_dRadius = radius; }
    // The settings of a star with another core radius.
    CRecipeSettings StarSettings(double radius)
    {
        CStar& star = dynamic_cast<CStar&>(*m_tools[kToolStar]);
        const double was = star.m_dRadius;
        star.m_dRadius = radius;
        CRecipeSettings settings = CRecipe::SettingsOf(kToolStar, star, CLightSettings());
        star.m_dRadius = was;
        return settings;
    }

    CDesign::Result Remake(std::size_t index, const std::optional<CRecipeStep>& changed,
                           const std::function<void(std::size_t)>& onStep = {})
    {
        CDesignChange made;
        const CDesign::Result result = design.Remake(index, changed, picture, made, onStep);
        if (result == CDesign::Result::kDone) {
            auto change = std::make_shared<const CDesignChange>(std::move(made));
            Push(CHistoryStep::Change("Change", change), change);
        }
        return result;
    }
    bool Undo()
    {
        const CHistoryStep* step = history.Undo(picture.Image());
        if (step)
            design.Revert(*step->DesignChange());
        return step != nullptr;
    }
    bool Redo()
    {
        const CHistoryStep* step = history.Redo(picture.Image());
        if (step)
            design.Apply(*step->DesignChange());
        return step != nullptr;
    }

    // The picture is the replay of the design on the base, and the one the
    // history's position stood at.
    void Check(const std::string& after) const
    {
        ASSERT_NO_FATAL_FAILURE(CheckReplay(DesignSteps(), after));
        ASSERT_TRUE(pictures[history.DroppedCount() + history.Position()] == Bytes(picture.Image()))
            << "not the history's after " << after;
    }
    // The design's steps written as a recipe at path and read back through
    // the core replay as the picture.
    void CheckWritten(const std::string& path, const std::string& after) const
    {
        CRecipe recipe;
        recipe.StartFromPicture(kWidth, kHeight, 0);
        ASSERT_TRUE(recipe.BeforePlacement(m_base));
        for (const CRecipeStep& step : DesignSteps())
            recipe.Add(step);
        std::string reason;
        ASSERT_TRUE(CRecipeWriter::Export(recipe, m_base, path, reason)) << reason << " after " << after;
        std::vector<CRecipeLine> lines;
        ASSERT_TRUE(CRecipeReader::Read(path, lines, reason)) << reason << " after " << after;
        CStepList list;
        for (const CRecipeLine& line : lines)
            if (CStepList::Takes(line.option))
                ASSERT_TRUE(list.Take(line.option, line.value, reason)) << reason << " after " << after;
        ASSERT_TRUE(list.Finish(reason)) << reason << " after " << after;
        ASSERT_NO_FATAL_FAILURE(CheckReplay(list.RecipeSteps(), "reading the recipe written after " + after));
    }

    CUndoableImage picture;
    CDesign design;
    CEditHistory history;
    std::vector<std::vector<std::uint8_t>> pictures;

private:
    std::vector<CRecipeStep> DesignSteps() const
    {
        std::vector<CRecipeStep> steps;
        for (const CDesignStepPtr& step : design.Steps())
            steps.push_back(step->recipe);
        return steps;
    }
    // The steps replayed from scratch on the base give the picture.
    void CheckReplay(const std::vector<CRecipeStep>& steps, const std::string& after) const
    {
        CUndoableImage replayed;
        replayed.Image().Create(kWidth, kHeight);
        std::copy_n(m_base.Pixels(), m_base.ByteCount(), replayed.Image().Pixels());
        const std::int32_t state = GetRandomSeed();
        {
            CRecipePlayer player;
            ASSERT_EQ(player.Begin(), CRecipePlayer::Result::kDone);
            ASSERT_EQ(player.Play(steps, replayed), CRecipePlayer::Result::kDone) << after;
        }
        SetRandomSeed(state);
        ASSERT_TRUE(Bytes(replayed.Image()) == Bytes(picture.Image())) << "not the replay after " << after;
    }
    void AddPlacement(CRecipeStep step)
    {
        step.settings = CRecipe::SettingsOf(step.tool, *m_tools[step.tool], CLightSettings());
        std::shared_ptr<CDesignStep> made = design.RecordPlacement("Place", step, picture);
        ASSERT_TRUE(made);
        Append(CHistoryStep::Placement("Place", step), std::move(made));
    }
    void Record(const char* name, const CRecipeStep& step, const std::function<void(const CPixelRect&)>& change)
    {
        CPixelRect rows = step.rect;
        picture.Image().FlipRect(rows);
        std::shared_ptr<CDesignStep> made =
            design.Record(name, step, picture.Image(), rows, [&] { change(rows); });
        ASSERT_TRUE(made);
        Append(CHistoryStep::Other(name), std::move(made));
    }
    void Append(CHistoryStep step, std::shared_ptr<CDesignStep> made)
    {
        auto change = std::make_shared<const CDesignChange>(design.Appending(std::move(made)));
        step.SetDesignChange(change);
        Push(std::move(step), change);
    }
    void Push(CHistoryStep step, const std::shared_ptr<const CDesignChange>& change)
    {
        history.Push(std::move(step));
        design.Apply(*change);
        design.KeepWithin(history.Budget(), history.BytesHeld());
        pictures.resize(history.DroppedCount() + history.Position());
        pictures.push_back(Bytes(picture.Image()));
    }

    std::array<std::unique_ptr<CDesignElement>, kToolCount> m_tools;
    CImageBuffer m_base;
};

std::shared_ptr<const CImageBuffer> Pattern(int width, int height)
{
    auto picture = std::make_shared<CImageBuffer>();
    MakePattern(*picture, width, height);
    return picture;
}

class DesignTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }

    ScopedTestHosts m_hosts;
    CScratchDir m_scratch{"design"};
    const std::string m_dir = m_scratch.Path().string();
};

}  // namespace

TEST_F(DesignTest, RandomSessionsAlwaysGiveTheReplayOfTheirSteps)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        CSession session;
        std::mt19937 dice(seed);
        auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(dice); };
        // Rectangles partly outside the picture, too.
        auto rect = [&] {
            const int left = number(-12, CSession::kWidth - 4), top = number(-12, CSession::kHeight - 4);
            return CPixelRect(left, top, left + number(4, 40), top + number(4, 32));
        };
        constexpr std::array kTools{kToolStar, kToolNebula, kToolLensFlare, kToolVortex, kToolCluster};
        for (int op = 0; op < 36; ++op) {
            const std::size_t count = session.design.Steps().size();
            const int what = count == 0 ? number(0, 4) : number(0, 10);
            std::string done = "op " + std::to_string(op) + " session " + std::to_string(seed) + ": ";
            switch (what) {
            case 0:
            case 1: {
                // A star of its own core radius, so that the settings differ
                // from step to step.
                done += "place";
                const int tool = kTools[number(0, int(kTools.size()) - 1)];
                if (tool == kToolStar)
                    session.SetStarRadius(number(5, 60) / 100.0);
                session.Drag(tool, rect(), number(-1000, 1000));
                break;
            }
            case 2:
                done += "click";
                session.Click(rect());
                break;
            case 3:
                done += "paste";
                session.Paste(Pattern(number(3, 30), number(3, 20)), {number(-10, 60), number(-10, 44)},
                              number(0, 1) == 1, 0x402010, 0x303030);
                break;
            case 4:
                done += "clear";
                session.Fill(number(0, 1) ? CRecipeStep::Kind::kCut : CRecipeStep::Kind::kClear, rect(),
                             std::uint32_t(number(0, 0xFFFFFF)));
                break;
            case 5:
            case 6:
            case 7: {
                const std::size_t index = std::size_t(number(0, int(count) - 1));
                CRecipeStep changed = session.design.Steps()[index]->recipe;
                const int how = number(0, 3);
                done += "change " + std::to_string(index) + " how " + std::to_string(how);
                if (how == 0 && changed.kind == CRecipeStep::Kind::kPlace && changed.tool == kToolStar)
                    changed.settings = session.StarSettings(number(5, 60) / 100.0);
                else if (how == 1 && changed.kind == CRecipeStep::Kind::kPlace)
                    changed.start = number(-1000, 1000);
                else if (how == 2 && changed.kind == CRecipeStep::Kind::kPaste)
                    changed.rect.Offset(number(-8, 8), number(-8, 8));
                else if (changed.kind != CRecipeStep::Kind::kPaste)
                    changed.rect = rect();
                else
                    changed.hidden = !changed.hidden;
                ASSERT_EQ(session.Remake(index, changed), CDesign::Result::kDone) << done;
                break;
            }
            case 8: {
                const std::size_t index = std::size_t(number(0, int(count) - 1));
                done += "delete or hide " + std::to_string(index);
                std::optional<CRecipeStep> changed;
                if (number(0, 1)) {
                    changed = session.design.Steps()[index]->recipe;
                    changed->hidden = !changed->hidden;
                }
                ASSERT_EQ(session.Remake(index, changed), CDesign::Result::kDone) << done;
                break;
            }
            default: {
                // A walk back and part of the way forward.
                const int back = number(1, 4), forward = number(0, back);
                done += "undo " + std::to_string(back) + " redo " + std::to_string(forward);
                for (int i = 0; i < back && session.Undo(); ++i)
                    ASSERT_NO_FATAL_FAILURE(session.Check(done));
                for (int i = 0; i < forward && session.Redo(); ++i)
                    ASSERT_NO_FATAL_FAILURE(session.Check(done));
                break;
            }
            }
            ASSERT_NO_FATAL_FAILURE(session.Check(done));
            // Every few steps, as a project keeps them: written, read back
            // and replayed, pastes' pictures and hidden steps included.
            if (op % 4 == 3)
                ASSERT_NO_FATAL_FAILURE(session.CheckWritten(m_dir + "/session.vrecipe", done));
        }
        // All the way back to the base and forward again.
        while (session.Undo())
            ;
        ASSERT_TRUE(session.design.Steps().empty());
        ASSERT_NO_FATAL_FAILURE(session.Check("undoing all"));
        while (session.Redo())
            ;
        ASSERT_NO_FATAL_FAILURE(session.Check("redoing all"));
    }
}

// Escape during the re-render of a later step: the picture and the design
// stay as they were, and the same change made afterwards is what its replay
// gives.
TEST_F(DesignTest, ACancelledChangeLeavesThePictureAndTheDesignAsTheyWere)
{
    CSession session;
    for (int i = 0; i < 4; ++i)
        session.Drag(kToolStar, {4 + 10 * i, 4 + 6 * i, 30 + 10 * i, 30 + 6 * i}, 10 + i);
    session.Fill(CRecipeStep::Kind::kClear, {20, 20, 40, 30}, 0x0000FF);
    session.Click({44, 30, 64, 48});
    const std::vector<CDesignStepPtr> steps = session.design.Steps();
    const std::vector<std::uint8_t> before = Bytes(session.picture.Image());
    // Moved as well, so that it draws where no old step did.
    CRecipeStep changed = steps[1]->recipe;
    changed.settings = session.StarSettings(0.5);
    changed.rect = {0, 0, 60, 44};

    for (std::size_t stopAt : {0, 2}) {
        bool cancelling = false;
        m_hosts.host.onPump = [&] {
            if (cancelling)
                g_bCancelRender = true;
        };
        EXPECT_EQ(session.Remake(1, changed, [&](std::size_t drawn) { cancelling = drawn == stopAt; }),
                  CDesign::Result::kCancelled);
        m_hosts.host.onPump = {};
        EXPECT_TRUE(Bytes(session.picture.Image()) == before) << stopAt;
        EXPECT_TRUE(session.design.Steps() == steps) << stopAt;
        EXPECT_EQ(session.history.Position(), steps.size());
    }
    ASSERT_EQ(session.Remake(1, changed), CDesign::Result::kDone);
    ASSERT_NO_FATAL_FAILURE(session.Check("the change"));
    EXPECT_EQ(session.design.Steps()[1]->id, steps[1]->id);
    EXPECT_NE(session.design.Steps()[1]->recipe.settings, steps[1]->recipe.settings);
}

// Past the history's budget, the oldest steps that only the design holds let
// their pixels go: they can no longer be changed, and a refused change
// leaves the picture; the later steps still change to their replay.
TEST_F(DesignTest, PastTheBudgetTheOldestStepsCanNoLongerBeChanged)
{
    CSession session;
    for (int i = 0; i < 6; ++i)
        session.Drag(kToolStar, {2 + 8 * i, 2 + 5 * i, 30 + 8 * i, 30 + 5 * i}, 20 + i);
    std::size_t oneStep = session.design.Steps().back()->Bytes();
    session.history.SetBudget(3 * oneStep);  // the history keeps about two steps
    session.Drag(kToolStar, {10, 10, 50, 40}, 99);
    const std::vector<CDesignStepPtr>& steps = session.design.Steps();
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_TRUE(steps.front()->frozen);
    EXPECT_FALSE(session.design.CanRemake(0));
    EXPECT_TRUE(session.design.CanRemake(steps.size() - 1));

    const std::vector<std::uint8_t> before = Bytes(session.picture.Image());
    CRecipeStep changed = steps[0]->recipe;
    changed.start += 1;
    EXPECT_EQ(session.Remake(0, changed), CDesign::Result::kFrozen);
    EXPECT_TRUE(Bytes(session.picture.Image()) == before);

    std::size_t last = steps.size() - 1;
    changed = steps[last]->recipe;
    changed.start += 1;
    ASSERT_EQ(session.Remake(last, changed), CDesign::Result::kDone);
    ASSERT_NO_FATAL_FAILURE(session.Check("a change past the budget"));
    ASSERT_TRUE(session.Undo());
    ASSERT_NO_FATAL_FAILURE(session.Check("its undo"));
}
