/*
 * Builds the kinds of edit step, takes the pixels of a step's region before and after the edit,
 * and puts them back for undo and redo. TakeBefore or TakeBeforeFromCopy sets the region that
 * TakeAfter and Put rely on, so one of them has to come first. A step holding a design change
 * passes undo and redo on to it instead of using pixels of its own. Placements, pastes, cuts and
 * clears can also be given back as recipe steps.
 */
#include "history/HistoryStep.h"

#include <memory>
#include <utility>

#include "image/ImageBuffer.h"

CHistoryStep CHistoryStep::Placement(std::string name, CRecipeStep placement)
{
    CHistoryStep step(HistoryStepKind::kPlacement, std::move(name));
    step.m_placement = std::move(placement);
    return step;
}

CHistoryStep CHistoryStep::Paste(const CImageBuffer& source, const CPixelRect& rect, bool transparent,
                                 std::uint32_t transparentColor, std::uint32_t tolerance)
{
    CHistoryStep step(HistoryStepKind::kPaste, "Paste");
    step.m_paste = CPastedPicture{{}, rect, transparent, transparentColor, tolerance};
    step.m_paste->pixels.Compress(source);
    return step;
}

CHistoryStep CHistoryStep::Fill(HistoryStepKind kind, const CPixelRect& rect, std::uint32_t background)
{
    CHistoryStep step(kind, kind == HistoryStepKind::kCut ? "Cut" : "Clear");
    step.m_fillRect = rect;
    step.m_background = background;
    return step;
}

CHistoryStep CHistoryStep::Other(std::string name)
{
    return CHistoryStep(HistoryStepKind::kOther, std::move(name));
}

CHistoryStep CHistoryStep::Change(std::string name, std::shared_ptr<const CDesignChange> change)
{
    CHistoryStep step(HistoryStepKind::kChange, std::move(name));
    step.m_change = std::move(change);
    return step;
}

bool CHistoryStep::TakeBefore(const CImageBuffer& picture, CPixelRect region)
{
    picture.ClipRect(region);
    // Whatever corners clipping leaves in an empty region are replaced by the default rectangle.
    m_region = region.IsEmpty() ? CPixelRect() : region;
    return m_before.Compress(picture, m_region);
}

bool CHistoryStep::TakeBeforeFromCopy(const CImageBuffer& copy, const CPixelRect& region)
{
    m_region = region;
    // The copy covers just the region, not the whole picture, so the sizes must agree: a region
    // from 100 to 300 across needs a copy 200 wide.
    return copy.Width() == region.Width() && copy.Height() == region.Height() && m_before.Compress(copy);
}

bool CHistoryStep::TakeAfter(const CImageBuffer& picture)
{
    return m_after.Compress(picture, m_region);
}

bool CHistoryStep::Put(const CCompressedPixels& pixels, CImageBuffer& picture) const
{
    // ExpandInto is given only the top left corner, so the size is checked first to keep the
    // pixels within the region.
    return pixels.Width() == m_region.Width() && pixels.Height() == m_region.Height() &&
           pixels.ExpandInto(picture, m_region.left, m_region.top);
}

bool CHistoryStep::PutBefore(CImageBuffer& picture) const
{
    return m_change ? m_change->PutBefore(picture) : Put(m_before, picture);
}

bool CHistoryStep::PutAfter(CImageBuffer& picture) const
{
    return m_change ? m_change->PutAfter(picture) : Put(m_after, picture);
}

std::optional<CRecipeStep> CHistoryStep::RecipeStep() const
{
    CRecipeStep recipe;
    switch (m_kind) {
    case HistoryStepKind::kPlacement:
        return m_placement;
    case HistoryStepKind::kPaste: {
        auto picture = std::make_shared<CImageBuffer>();
        // The picture is kept compressed and expanded anew for each call; when that fails there is
        // no recipe.
        if (!m_paste || !m_paste->pixels.Expand(*picture))
            return std::nullopt;
        recipe.kind = CRecipeStep::Kind::kPaste;
        recipe.rect = m_paste->rect;
        recipe.picture = std::move(picture);
        recipe.transparent = m_paste->transparent;
        recipe.color = m_paste->transparentColor;
        recipe.tolerance = m_paste->tolerance;
        return recipe;
    }
    case HistoryStepKind::kCut:
    case HistoryStepKind::kClear:
        recipe.kind = m_kind == HistoryStepKind::kCut ? CRecipeStep::Kind::kCut : CRecipeStep::Kind::kClear;
        recipe.rect = m_fillRect;
        recipe.color = m_background;
        return recipe;
    // A change has no single recipe, as each of its design steps carries its own.
    case HistoryStepKind::kChange:
    case HistoryStepKind::kOther:
        break;
    }
    return std::nullopt;
}

std::size_t CHistoryStep::Bytes() const
{
    std::size_t bytes = m_before.Bytes() + m_after.Bytes() + m_name.size();
    if (m_paste)
        bytes += m_paste->pixels.Bytes();
    if (m_change)
        bytes += m_change->Bytes();
    if (m_placement)
        for (const auto& [key, value] : m_placement->settings)
            bytes += key.size() + value.size();
    return bytes;
}
