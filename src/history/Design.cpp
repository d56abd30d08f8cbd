#include "history/Design.h"

#include <algorithm>
#include <deque>
#include <future>
#include <system_error>
#include <utility>

#include "elements/Random.h"
#include "history/EditHistory.h"
#include "image/ImageBuffer.h"
#include "image/UndoableImage.h"
#include "planets/LightSettings.h"

namespace {

// The pixels of the step just drawn, from the undo copy the player left
// (the backdrop it drew over) and the picture; no copy, nothing drawn. The
// copy goes before the picture's region is taken, so that a large copy does
// not stand beside it. False without the memory; the copy is still there when
// the before pixels could not be taken.
bool TakeDrawn(CDesignStep& step, CUndoableImage& picture)
{
    const CImageBuffer* copy = picture.UndoImage();
    if (!copy)
        return true;
    step.region = picture.UndoRect();
    if (!step.before.Compress(*copy))
        return false;
    picture.DiscardUndo();
    return step.after.Compress(picture.Image(), step.region);
}

std::shared_ptr<CDesignStep> NewStep(std::uint64_t id, std::string name, CRecipeStep recipe)
{
    auto step = std::make_shared<CDesignStep>();
    step->id = id;
    step->name = std::move(name);
    step->recipe = std::move(recipe);
    return step;
}

}  // namespace

std::optional<std::size_t> CDesign::IndexOf(std::uint64_t id) const
{
    for (std::size_t i = 0; i < m_steps.size(); ++i)
        if (m_steps[i]->id == id)
            return i;
    return std::nullopt;
}

const CDesignStep* CDesign::StepAt(CPixelPoint point) const
{
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        const CDesignStepPtr& step = *it;
        const CRecipeStep& recipe = step->recipe;
        const CPixelRect& rect = recipe.rect;
        if (!recipe.hidden &&
            (recipe.kind == CRecipeStep::Kind::kPlace || recipe.kind == CRecipeStep::Kind::kPaste) &&
            point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom)
            return step.get();
    }
    return nullptr;
}

std::shared_ptr<CDesignStep> CDesign::Record(std::string name, CRecipeStep recipe, CImageBuffer& picture,
                                             CPixelRect rows, const std::function<void()>& change)
{
    auto step = NewStep(0, std::move(name), std::move(recipe));
    picture.ClipRect(rows);
    step->region = rows.IsEmpty() ? CPixelRect() : rows;
    const bool before = step->before.Compress(picture, step->region);
    change();
    if (!before || !step->after.Compress(picture, step->region))
        return nullptr;
    return step;
}

std::shared_ptr<CDesignStep> CDesign::RecordPlacement(std::string name, CRecipeStep recipe, CUndoableImage& picture)
{
    auto step = NewStep(0, std::move(name), std::move(recipe));
    if (!TakeDrawn(*step, picture))
        return nullptr;
    return step;
}

CDesignChange CDesign::Appending(std::vector<std::shared_ptr<CDesignStep>> steps)
{
    CDesignChange change;
    change.first = m_steps.size();
    for (std::shared_ptr<CDesignStep>& step : steps) {
        step->id = m_nNextId++;
        change.added.push_back(std::move(step));
    }
    return change;
}

bool CDesign::Add(CHistoryStep step, std::vector<std::shared_ptr<CDesignStep>> made, CEditHistory& history,
                  CUndoableImage& picture)
{
    if (std::ranges::any_of(made, [](const auto& one) { return !one; })) {
        picture.DiscardUndo();
        history.Lost();
        Clear();
        return false;
    }
    auto change = std::make_shared<const CDesignChange>(Appending(std::move(made)));
    step.SetDesignChange(change);
    history.Push(std::move(step));
    Apply(*change);
    KeepWithin(history.Budget(), history.BytesHeld());
    return true;
}

namespace {

// The replay's players set the generator and read the light settings: the
// editor's stay as they were.
class CEditorStateKeeper {
public:
    CEditorStateKeeper() : m_state(GetRandomSeed()), m_light(g_lightSettings) {}
    ~CEditorStateKeeper()
    {
        SetRandomSeed(m_state);
        g_lightSettings = m_light;
    }
    CEditorStateKeeper(const CEditorStateKeeper&) = delete;
    CEditorStateKeeper& operator=(const CEditorStateKeeper&) = delete;

private:
    std::int32_t m_state;
    CLightSettings m_light;
};

// The steps from the one changed on, made again: the recipe steps the
// player replays (all, those before the change included) and the new steps,
// which take their pixels as they are drawn; kept ends those that hold them.
struct CRemade {
    std::size_t first = 0;
    std::vector<CRecipeStep> recipes;
    std::vector<std::shared_ptr<CDesignStep>> steps;
    std::size_t kept = 0;
    bool memory = true;
};

CRemade Remade(const std::vector<CDesignStepPtr>& design, std::size_t index, const std::optional<CRecipeStep>& changed)
{
    CRemade remade;
    remade.first = remade.kept = index;
    for (std::size_t i = 0; i < design.size(); ++i) {
        if (i == index && !changed)
            continue;
        const CDesignStep& old = *design[i];
        remade.recipes.push_back(i == index ? *changed : old.recipe);
        if (i >= index)
            remade.steps.push_back(NewStep(old.id, old.name, remade.recipes.back()));
    }
    return remade;
}

// A small step's pixels are compressed on threads of their own while the
// next steps render, up to this many steps at a time; a larger step's (a copy
// over this size) are taken at once, so that large copies do not pile up.
constexpr std::size_t kAsideSteps = 4;
constexpr std::size_t kAsideBytes = std::size_t(8) << 20;

// The pixels of a step drawn, being compressed aside: its backdrop and what it
// drew, copied out of the picture, each on its own thread until it says
// whether it fitted. The threads are joined before the copies go.
struct CTaking {
    std::size_t drawn = 0;
    std::unique_ptr<CImageBuffer> backdrop, pixels;
    std::future<bool> before, after;
};
using CTakings = std::deque<CTaking>;

// compress(), run on a thread of its own when one can be had.
std::future<bool> Aside(const std::function<bool()>& compress)
{
    try {
        return std::async(std::launch::async, compress);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, compress);
    }
}

// The step the player drew at recipe index drawn takes its pixels; without
// the memory the picture goes back to before it and the replay stops.
void Finish(CRemade& remade, std::size_t drawn, CUndoableImage& picture)
{
    CDesignStep& step = *remade.steps[drawn - remade.first];
    if (TakeDrawn(step, picture)) {
        remade.kept = drawn + 1;
        return;
    }
    if (picture.UndoImage())
        picture.Undo();
    else
        step.PutBefore(picture.Image());
    step.region = CPixelRect();
    remade.memory = false;
}

// The steps aside, oldest first, have their pixels until at most leave are
// left. One without the memory puts the picture back to before it: the
// step drawn over them gives back its backdrop, then they theirs, newest first.
void Settle(CRemade& remade, CTakings& takings, CUndoableImage& picture, std::size_t leave = 0)
{
    while (takings.size() > leave) {
        CTaking& oldest = takings.front();
        const bool before = oldest.before.get();
        if (oldest.after.get() && before) {
            remade.kept = oldest.drawn + 1;
            takings.pop_front();
            continue;
        }
        picture.Undo();
        for (auto taking = takings.rbegin(); taking != takings.rend(); ++taking) {
            CDesignStep& step = *remade.steps[taking->drawn - remade.first];
            picture.Image().Blit(*taking->backdrop, step.region, false, 0, 0);
            step.region = CPixelRect();
        }
        takings.clear();
        remade.memory = false;
    }
}

// As Finish, but a small step's pixels are compressed aside.
void FinishAside(CRemade& remade, std::size_t drawn, CUndoableImage& picture, CTakings& takings)
{
    const CImageBuffer* copy = picture.UndoImage();
    const bool aside = copy && copy->ByteCount() <= kAsideBytes;
    Settle(remade, takings, picture, aside ? kAsideSteps - 1 : 0);
    if (!remade.memory)
        return;
    CDesignStep& step = *remade.steps[drawn - remade.first];
    CPixelRect region = picture.UndoRect();
    CTaking taking{.drawn = drawn, .backdrop = nullptr, .pixels = aside ? picture.Image().CopyRect(region) : nullptr};
    if (!taking.pixels) {
        Settle(remade, takings, picture);
        if (remade.memory)
            Finish(remade, drawn, picture);
        return;
    }
    step.region = region;
    taking.backdrop = picture.TakeUndo();
    taking.before = Aside([&step, backdrop = taking.backdrop.get()] { return step.before.Compress(*backdrop); });
    taking.after = Aside([&step, pixels = taking.pixels.get()] { return step.after.Compress(*pixels); });
    takings.push_back(std::move(taking));
}

CRecipePlayer::Result Render(CRemade& remade, CUndoableImage& picture, const std::function<void(std::size_t)>& onStep)
{
    CEditorStateKeeper keeper;
    CRecipePlayer replay;
    std::optional<std::size_t> drawing;
    CTakings takings;
    replay.onStep = [&](std::size_t i) {
        if (drawing)
            FinishAside(remade, *drawing, picture, takings);
        drawing = i;
        if (onStep)
            onStep(i - remade.first);
    };
    replay.stopRequested = [&] { return !remade.memory; };
    CRecipePlayer::Result result = replay.Begin();
    if (result == CRecipePlayer::Result::kDone)
        result = replay.Play(remade.recipes, picture, remade.first);
    if (result == CRecipePlayer::Result::kDone && drawing)
        FinishAside(remade, *drawing, picture, takings);
    Settle(remade, takings, picture);
    return result;
}

}  // namespace

CDesign::Result CDesign::Remake(std::size_t index, const std::optional<CRecipeStep>& changed,
                                CUndoableImage& picture, CDesignChange& change,
                                const std::function<void(std::size_t)>& onStep, CRecipePlayer::Result* player) const
{
    if (index >= m_steps.size())
        return Result::kFailed;
    if (!CanRemake(index))
        return Result::kFrozen;
    CDesignChange made;
    made.first = index;
    made.removed.assign(m_steps.begin() + std::ptrdiff_t(index), m_steps.end());
    picture.DiscardUndo();
    CImageBuffer& image = picture.Image();
    // The removed steps' before pixels, newest first: the picture before step index.
    for (auto old = made.removed.rbegin(); old != made.removed.rend(); ++old)
        if (!(*old)->PutBefore(image))
            return Result::kFailed;

    CRemade remade = Remade(m_steps, index, changed);
    const CRecipePlayer::Result result = Render(remade, picture, onStep);
    if (player)
        *player = result;
    if (result != CRecipePlayer::Result::kDone || !remade.memory) {
        // The step that stopped may have left its backdrop; those before it
        // hold theirs.
        picture.Undo();
        for (std::size_t i = remade.kept; i-- > index;)
            remade.steps[i - index]->PutBefore(image);
        for (const CDesignStepPtr& old : made.removed)
            old->PutAfter(image);
        if (!remade.memory)
            return Result::kNoMemory;
        return result == CRecipePlayer::Result::kCancelled ? Result::kCancelled : Result::kFailed;
    }
    made.added.assign(remade.steps.begin(), remade.steps.end());
    change = std::move(made);
    return Result::kDone;
}

bool CDesign::CanRemake(std::size_t index) const
{
    return std::none_of(m_steps.begin() + std::ptrdiff_t(std::min(index, m_steps.size())), m_steps.end(),
                        [](const CDesignStepPtr& step) { return step->frozen; });
}

void CDesign::KeepWithin(std::size_t budget, std::size_t historyBytes)
{
    // A step no history step shares is the design's alone.
    auto alone = [](const CDesignStepPtr& step) { return step.use_count() == 1 && !step->frozen; };
    std::size_t bytes = historyBytes;
    for (const CDesignStepPtr& step : m_steps)
        if (alone(step))
            bytes += step->Bytes();
    for (std::size_t i = 0; bytes > budget && i + 1 < m_steps.size(); ++i) {
        if (!alone(m_steps[i]))
            continue;
        bytes -= m_steps[i]->Bytes();
        auto frozen = NewStep(m_steps[i]->id, m_steps[i]->name, m_steps[i]->recipe);
        frozen->frozen = true;
        frozen->recipe.picture.reset();  // a paste's, needed only to paste it again
        m_steps[i] = std::move(frozen);
    }
}

void CDesign::Replace(std::vector<CDesignStepPtr>& steps, std::size_t first, const std::vector<CDesignStepPtr>& out,
                      const std::vector<CDesignStepPtr>& in)
{
    const auto at = steps.begin() + std::ptrdiff_t(first);
    steps.erase(at, at + std::ptrdiff_t(out.size()));
    steps.insert(steps.begin() + std::ptrdiff_t(first), in.begin(), in.end());
}

void CDesign::Apply(const CDesignChange& change)
{
    for (const CDesignStepPtr& step : change.added)
        m_nNextId = std::max(m_nNextId, step->id + 1);
    Replace(m_steps, change.first, change.removed, change.added);
}

void CDesign::Revert(const CDesignChange& change)
{
    Replace(m_steps, change.first, change.added, change.removed);
}
