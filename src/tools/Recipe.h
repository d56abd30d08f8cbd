#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/CompressedPixels.h"
#include "tools/RecipeStep.h"

class CDesignElement;
class CImageBuffer;
struct CLightSettings;

// The placements made since the picture was last made or replaced, on the
// picture they started from, so that vastaria-render can make it again.
//
// The base is either blank (a size and a background colour) or a copy of
// the picture. That copy is taken only when the next placement begins, and
// kept deflated (CCompressedPixels).
class CRecipe {
public:
    // A new blank picture (background a COLORREF).
    void StartBlank(int width, int height, std::uint32_t background);
    // The picture was changed other than by a placement (opened, pasted
    // into, cleared, an undone edit): the recipe starts again from it, of
    // the size given; background (a COLORREF) is what its --background names.
    void StartFromPicture(int width, int height, std::uint32_t background);
    // Call before a placement changes image: takes the copy a restart is
    // waiting for. False when there was no memory for it; the recipe then
    // cannot be exported until the next restart.
    bool BeforePlacement(const CImageBuffer& image);
    // A placement finished, or was redone.
    void Add(CRecipeStep step);
    // Undo took back the newest change. The recipe's steps are the newest
    // changes, all placements: its last step leaves; with none left, the
    // change was made otherwise and the recipe starts again from the picture.
    void Undone();

    bool IsBlank() const { return !m_bPictureBase; }
    // Whether the base is the picture as it stands now (no copy taken yet).
    bool BaseIsCurrentPicture() const { return m_bPictureBase && m_bPending; }
    bool IsBroken() const { return m_bBroken; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    std::uint32_t Background() const { return m_background; }
    const std::vector<CRecipeStep>& Steps() const { return m_steps; }
    // The deflated copy's size in bytes (0 for a blank base).
    std::size_t BaseBytes() const;
    // The base copy inflated into image; false when it cannot be.
    bool RestoreBase(CImageBuffer& image) const;

    // What a placement of tool used: the element's settings, and for a
    // planet the sun's and the projection's.
    static CRecipeSettings SettingsOf(int tool, const CDesignElement& element, const CLightSettings& light);
    // The other way: a new element of the placement's tool that read the
    // placement's settings over those of the installed store; null for a
    // tool not in this build.
    static std::unique_ptr<CDesignElement> ElementOf(const CRecipeStep& placement);
    // The placement's settings with those the element now has (the light's
    // stay the placement's).
    static CRecipeSettings ChangedSettings(const CRecipeStep& placement, const CDesignElement& element);

private:
    bool Deflate(const CImageBuffer& image);

    bool m_bPictureBase = false;
    bool m_bPending = false;
    bool m_bBroken = false;
    int m_nWidth = 0, m_nHeight = 0;
    std::uint32_t m_background = 0;
    CCompressedPixels m_base;
    std::vector<CRecipeStep> m_steps;
};
