// The edit history's core: compressed regions that come back byte for byte,
// and random walks of steps, Undo and Redo in which the picture always
// equals the one the history stood at, within a budget or past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "TestHosts.h"
#include "elements/Color.h"
#include "elements/Nebula.h"
#include "elements/Placement.h"
#include "elements/Star.h"
#include "elements/StarField.h"
#include "history/EditHistory.h"
#include "image/CompressedPixels.h"
#include "image/UndoableImage.h"
#include "tools/RecipePlayer.h"

namespace {

std::vector<std::uint8_t> Bytes(const CImageBuffer& image)
{
    return std::vector<std::uint8_t>(image.Pixels(), image.Pixels() + image.ByteCount());
}

void Noise(CImageBuffer& image, int width, int height, unsigned seed)
{
    ASSERT_TRUE(image.Create(width, height));
    std::mt19937 dice(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            image.Row(y)[x] = std::uint8_t(dice());
}

}  // namespace

// A region goes back where it came from and nowhere else; a region that
// does not fit where it is put is refused with the picture untouched.
TEST(CompressedPixels, ARegionComesBackExactlyAndOnlyWhereItFits)
{
    CImageBuffer source, target;
    Noise(source, 2100, 700, 1);  // 4.4 MB: a whole picture deflates in more than one band
    struct Case {
        CPixelRect rect, kept;  // buffer rows; kept is rect clipped
    };
    for (Case c : {Case{{0, 0, 2100, 700}, {0, 0, 2100, 700}}, Case{{5, 7, 6, 8}, {5, 7, 6, 8}},
                   Case{{-30, 690, 13, 900}, {0, 690, 13, 700}}, Case{{2099, 0, 2200, 700}, {2099, 0, 2100, 700}},
                   Case{{3000, 0, 3100, 10}, {}}}) {
        SCOPED_TRACE(testing::Message() << c.rect.left << ',' << c.rect.top << ',' << c.rect.right << ','
                                        << c.rect.bottom);
        CCompressedPixels pixels;
        ASSERT_TRUE(pixels.Compress(source, c.rect));
        EXPECT_EQ(pixels.Width(), c.kept.Width());
        EXPECT_EQ(pixels.Height(), c.kept.Height());
        MakePicture(target, 2100, 700, 0x123456);
        ASSERT_TRUE(pixels.ExpandInto(target, c.kept.left, c.kept.top));
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 2100; x += (y % 50 == 0 ? 1 : 13)) {
                const bool inside = x >= c.kept.left && x < c.kept.right && y >= c.kept.top && y < c.kept.bottom;
                ASSERT_EQ(target.GetPixel(x, y), inside ? source.GetPixel(x, y) : 0x123456u) << x << ',' << y;
            }
        if (pixels.IsEmpty())
            continue;
        const std::uint64_t before = PictureHash(target);
        EXPECT_FALSE(pixels.ExpandInto(target, 2100 - c.kept.Width() + 1, 0));
        EXPECT_FALSE(pixels.ExpandInto(target, 0, 700 - c.kept.Height() + 1));
        EXPECT_FALSE(pixels.ExpandInto(target, -1, 0));
        EXPECT_EQ(PictureHash(target), before);
    }
    CCompressedPixels whole;
    ASSERT_TRUE(whole.Compress(source));
    EXPECT_TRUE(whole.Expand(target));
    EXPECT_EQ(Bytes(target), Bytes(source));
}

namespace {

// A small picture and its history, changed the ways the editor changes it,
// with the picture as it stood at every position of the history.
class EditHistoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        MakePattern(picture.Image(), 96, 64);
        snapshots.push_back(Bytes(picture.Image()));
        star.LoadDefaults();
        nebula.LoadDefaults();
        field.LoadDefaults();
    }

    CPixelRect RandomRect(std::mt19937& dice)
    {
        std::uniform_int_distribution<int> x(-20, 100), y(-20, 70), size(1, 60);
        const int left = x(dice), top = y(dice);
        return CPixelRect(left, top, left + size(dice), top + size(dice));
    }
    CPixelRect Rows(CPixelRect rect) const
    {
        picture.Image().FlipRect(rect);
        return rect;
    }
    // The snapshot of the history's position; a new step drops those beyond.
    void Changed(bool recorded)
    {
        ASSERT_TRUE(recorded);
        snapshots.resize(history.DroppedCount() + history.Position());
        snapshots.push_back(Bytes(picture.Image()));
    }
    void Place(std::mt19937& dice)
    {
        CDesignElement* elements[] = {&star, &nebula, &field};
        CDesignElement& element = *elements[dice() % 3];
        CPixelRect rect = RandomRect(dice);
        CPixelRect inside;
        if (&element == &field) {
            rect.Intersect(rect, CPixelRect(0, 0, 96, 64));
            if (rect.IsEmpty())
                return;
            RenderIntoRect(picture, element, rect);
        } else if (PlaceDraggedElement(picture, element, rect, int(dice())).result != PlacementResult::kPlaced) {
            return;
        }
        Changed(history.RecordPlacement(CHistoryStep::Placement("Element", {}), picture));
        EXPECT_FALSE(picture.CanUndo());  // the copy went into the step
    }
    void Paste(std::mt19937& dice)
    {
        CImageBuffer source;
        const CPixelRect rect = RandomRect(dice);
        Noise(source, rect.Width(), rect.Height(), unsigned(dice()));
        const bool transparent = dice() % 2 == 0;
        const CPixelRect rows = Rows(rect);
        Changed(history.Record(CHistoryStep::Paste(source, rect, transparent, 0x808080, 0x404040), picture.Image(),
                               rows, [&] { picture.Image().Blit(source, rows, transparent, 0x808080, 0x404040); }));
    }
    void Clear(std::mt19937& dice)
    {
        const CPixelRect rect = RandomRect(dice), rows = Rows(rect);
        const std::uint32_t colour = dice() & 0xFFFFFF;
        Changed(history.Record(CHistoryStep::Fill(HistoryStepKind::kClear, rect, colour), picture.Image(), rows,
                               [&] { picture.Image().FillRect(CColor(colour, true).Packed(), rows); }));
    }
    void ExpectAtPosition()
    {
        ASSERT_LT(history.DroppedCount() + history.Position(), snapshots.size());
        EXPECT_TRUE(Bytes(picture.Image()) == snapshots[history.DroppedCount() + history.Position()])
            << "at step " << history.Position() << " of " << history.Count();
    }
    // A random session of changes, Undo and Redo, checked after each.
    void Walk(unsigned seed, int actions)
    {
        std::mt19937 dice(seed);
        for (int i = 0; i < actions; ++i) {
            const unsigned roll = dice() % 100;
            if (roll < 25)
                Place(dice);
            else if (roll < 40)
                Paste(dice);
            else if (roll < 50)
                Clear(dice);
            else if (roll < 78) {
                const bool can = history.CanUndo();
                EXPECT_EQ(history.Undo(picture.Image()) != nullptr, can);
            } else {
                const bool can = history.CanRedo();
                EXPECT_EQ(history.Redo(picture.Image()) != nullptr, can);
            }
            ExpectAtPosition();
        }
    }
    // Undo all the way, then Redo all the way: the start and the end again.
    void UndoAndRedoAll()
    {
        while (history.Redo(picture.Image()))
            ;
        const std::vector<std::uint8_t> last = Bytes(picture.Image());
        while (history.Undo(picture.Image()))
            ExpectAtPosition();
        EXPECT_FALSE(history.CanUndo());
        EXPECT_TRUE(Bytes(picture.Image()) == snapshots[history.DroppedCount()]);
        while (history.Redo(picture.Image()))
            ExpectAtPosition();
        EXPECT_TRUE(Bytes(picture.Image()) == last);
    }

    ScopedTestHosts hosts;
    CUndoableImage picture;
    CEditHistory history;
    std::vector<std::vector<std::uint8_t>> snapshots;  // by position since the history started
    CStar star;
    CNebula nebula;
    CStarField field;
};

}  // namespace

TEST_F(EditHistoryTest, RandomStepsUndoAndRedoAlwaysGiveThePictureOfThePosition)
{
    for (unsigned session = 0; session < 4; ++session)
        Walk(100 + session, 60);
    EXPECT_EQ(history.DroppedCount(), 0u);
    UndoAndRedoAll();
}

// Past the budget the oldest steps go; the ones left undo and redo exactly,
// and the next to undo stays even when it alone is over the budget.
TEST_F(EditHistoryTest, PastTheBudgetTheOldestStepsGoAndTheRestStillUndoExactly)
{
    history.SetBudget(40 * 1024);
    Walk(7, 150);
    EXPECT_GT(history.DroppedCount(), 0u);
    EXPECT_LE(history.BytesHeld(), history.Budget());
    std::size_t held = 0;
    for (std::size_t i = 0; i < history.Count(); ++i)
        held += history.Step(i).Bytes();
    EXPECT_EQ(held, history.BytesHeld());
    UndoAndRedoAll();

    history.SetBudget(1);
    EXPECT_EQ(history.Count(), 1u);
    ASSERT_TRUE(history.CanUndo());
    const std::size_t dropped = history.DroppedCount();
    ASSERT_TRUE(history.Undo(picture.Image()));
    EXPECT_TRUE(Bytes(picture.Image()) == snapshots[dropped]);
}

// The steps a paste, a cut or a clear leave in the history say them as a
// recipe does: replayed by the recipe player over the picture the history
// started from, they give the picture of the history's position.
TEST_F(EditHistoryTest, PastesAndFillsReplayFromTheirRecipeSteps)
{
    std::mt19937 dice(5);
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 2)
            Clear(dice);
        else
            Paste(dice);
        if (i % 7 == 6)
            history.Undo(picture.Image());
    }
    ASSERT_TRUE(history.Record(CHistoryStep::Fill(HistoryStepKind::kCut, {10, 5, 40, 30}, 0x00FF00),
                               picture.Image(), Rows({10, 5, 40, 30}),
                               [&] { picture.Image().FillRect(0x00FF00, Rows({10, 5, 40, 30})); }));
    std::vector<CRecipeStep> steps;
    for (std::size_t i = 0; i < history.Position(); ++i) {
        std::optional<CRecipeStep> step = history.Step(i).RecipeStep();
        ASSERT_TRUE(step) << "step " << i;
        steps.push_back(std::move(*step));
    }
    EXPECT_EQ(steps.back().kind, CRecipeStep::Kind::kCut);

    CUndoableImage replayed;
    MakePattern(replayed.Image(), 96, 64);
    CRecipePlayer player;
    ASSERT_EQ(player.Begin(), CRecipePlayer::Result::kDone);
    ASSERT_EQ(player.Play(steps, replayed), CRecipePlayer::Result::kDone);
    EXPECT_TRUE(Bytes(replayed.Image()) == Bytes(picture.Image()));
    EXPECT_FALSE(CHistoryStep::Other("Resize").RecipeStep());
}
