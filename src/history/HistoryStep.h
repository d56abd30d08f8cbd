#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "history/DesignChange.h"
#include "image/CompressedPixels.h"
#include "image/PixelRect.h"
#include "tools/RecipeStep.h"

class CImageBuffer;

// What kind of command a step of the edit history was.
// kChange changed, deleted, hid or showed a step of the design.
enum class HistoryStepKind { kPlacement, kPaste, kCut, kClear, kChange, kOther };

// The picture a paste put down and how: enough to put it down again.
struct CPastedPicture {
    CCompressedPixels pixels;  // the whole paste image
    CPixelRect rect;           // image coordinates (y from the top), the paste image's size
    bool transparent = false;
    std::uint32_t transparentColor = 0;  // COLORREF
    std::uint32_t tolerance = 0;         // red in bits 0-7, green 8-15, blue 16-23
};

// One change of the picture: what the command was, a short name for the
// menus ("Nebula", "Paste"), and the region it changed with that region's
// pixels before and after, both compressed. A step is made in three moves:
// one of the makers below, TakeBefore while the picture still holds the old
// pixels (or from a copy of the region), and TakeAfter once it changed.
class CHistoryStep {
public:
    static CHistoryStep Placement(std::string name, CRecipeStep placement);
    // False pixels (no memory to compress the paste image) leave the step
    // without them; it still undoes and redoes.
    static CHistoryStep Paste(const CImageBuffer& source, const CPixelRect& rect, bool transparent,
                              std::uint32_t transparentColor, std::uint32_t tolerance);
    // A Cut or a Clear of rect (image coordinates) to background (COLORREF).
    static CHistoryStep Fill(HistoryStepKind kind, const CPixelRect& rect, std::uint32_t background);
    static CHistoryStep Other(std::string name);
    // A change of the design's steps ("Change Nebula", "Delete Star").
    static CHistoryStep Change(std::string name, std::shared_ptr<const CDesignChange> change);
    // The step's pixels are those of change, which the design holds as well;
    // Take* are not called then.
    void SetDesignChange(std::shared_ptr<const CDesignChange> change) { m_change = std::move(change); }

    // The region (buffer rows, clipped to picture) from the picture; false
    // when there was no memory to compress it.
    bool TakeBefore(const CImageBuffer& picture, CPixelRect region);
    // The region from copy, which holds exactly its pixels (a placement's
    // undo copy, the backdrop the element rendered over).
    bool TakeBeforeFromCopy(const CImageBuffer& copy, const CPixelRect& region);
    bool TakeAfter(const CImageBuffer& picture);
    // Undo and Redo: the region's pixels as they were before or after the
    // change, back into picture; false when they cannot be (a picture of
    // another size).
    bool PutBefore(CImageBuffer& picture) const;
    bool PutAfter(CImageBuffer& picture) const;

    HistoryStepKind Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    // The changed region in buffer rows (y from the bottom), clipped; empty
    // when nothing of the command's rectangle lay inside.
    CPixelRect Region() const { return m_change ? m_change->Region() : m_region; }
    // What the step did to the design, or null for a step outside it.
    const CDesignChange* DesignChange() const { return m_change.get(); }
    // The placement's tool, rectangle, start and settings; null for other kinds.
    const CRecipeStep* Placement() const { return m_placement ? &*m_placement : nullptr; }
    // The paste's picture and rule; null for other kinds.
    const CPastedPicture* Paste() const { return m_paste ? &*m_paste : nullptr; }
    // The step as a recipe says it, so that the recipe player can make it
    // again: the placement as recorded; a paste with its picture expanded; a
    // cut or a clear with its rectangle and colour. Empty for another kind,
    // or when there is no memory to expand a paste's picture.
    std::optional<CRecipeStep> RecipeStep() const;
    // A Cut's or a Clear's rectangle (image coordinates) and colour (COLORREF).
    const CPixelRect& FillRect() const { return m_fillRect; }
    std::uint32_t Background() const { return m_background; }
    // The compressed bytes the step holds.
    std::size_t Bytes() const;

private:
    CHistoryStep(HistoryStepKind kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}
    bool Put(const CCompressedPixels& pixels, CImageBuffer& picture) const;

    HistoryStepKind m_kind;
    std::string m_name;
    CPixelRect m_region;
    CCompressedPixels m_before, m_after;
    std::optional<CRecipeStep> m_placement;
    std::optional<CPastedPicture> m_paste;
    std::shared_ptr<const CDesignChange> m_change;
    CPixelRect m_fillRect;
    std::uint32_t m_background = 0;
};
