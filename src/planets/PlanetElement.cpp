#include "planets/PlanetElement.h"

#include <algorithm>
#include <new>

#include "host/RenderHost.h"
#include "image/GLContext.h"
#include "image/GLCurrentScope.h"
#include "image/SharedGLContext.h"
#include "planets/LightSettings.h"
#include "planets/SphereGrid.h"
#include "planets/SphereRenderer.h"
#include "planets/SphereTiles.h"

void CPlanetElement::LoadDefaults()
{
    m_pModel->LoadDefaults(m_strSection);
}

void CPlanetElement::SaveDefaults()
{
    m_pModel->SaveDefaults(m_strSection);
}

void CPlanetElement::Prepare()
{
    m_pModel->Prepare();
}

void CPlanetElement::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CPlanetElement::RenderStatus CPlanetElement::RenderOffscreen(CImageBuffer& image, const CPixelRect& r,
                                                             const CImageBuffer& backdrop)
{
    const int w = r.Width(), h = r.Height();
    const int whole = CSphereTiles::WholeSide();
    if (w > 0 && h > 0 && (w > whole || h > whole))
        return RenderTiled(image, r, backdrop);
    auto offscreen = std::make_unique<CImageBuffer>();
    auto renderer = std::make_unique<CSphereRenderer>();
    if (!offscreen->Create(w, h))
        return RenderStatus::kNoMemory;
    // A large picture takes seconds to get its context and load into it.
    renderer->BeginProgress(*m_pModel, w, h);
    // Whatever context was current (a preview's, the window system's) is
    // current again afterwards.
    CGLCurrentScope keep;
    CSharedGLContext gl(w, h);
    if (!gl.Get())
        return RenderStatus::kNoContext;
    // Every offscreen pixel starts as the picture pixel it goes back to. The
    // backdrop is the part of r inside the picture, so it starts right of
    // any columns of r left of the picture and above any rows below it;
    // pixels beyond the picture stay black.
    const int column = std::max(0, -r.left), row = std::max(0, -r.top);
    offscreen->Blit(backdrop, CPixelRect(column, row, column + backdrop.Width(), row + backdrop.Height()), false, 0,
                    0);
    renderer->Setup(offscreen.get(), gl.Get(), w, h, g_lightSettings.m_nFOV, false);
    renderer->RenderSphere(*m_pModel, CSphereRenderer::Progress::kStatusBar);
    image.Blit(*offscreen, r, false, 0, 0);
    return RenderStatus::kDrawn;
}

namespace {

// The sampling grid follows the larger side, so a rectangle far wider than
// high samples its disc far more finely than its pixels need. Beyond these
// the grid's memory, or the points that land in the picture, are more than
// any planet the picture can show needs: such a planet is refused as one
// without the memory to render it. 2^31 points is about eight times the
// body of a planet of 16384 pixels drawn whole.
constexpr int kLargestSide = 1 << 20;
constexpr double kMostPoints = 2147483648.0;

}  // namespace

CPlanetElement::RenderStatus CPlanetElement::RenderTiled(CImageBuffer& image, const CPixelRect& r,
                                                         const CImageBuffer& backdrop)
{
    const int w = r.Width(), h = r.Height(), fov = g_lightSettings.m_nFOV;
    if (w > kLargestSide || h > kLargestSide)
        return RenderStatus::kNoMemory;
    // The backdrop is the part of r inside the picture, from this column
    // and row of r on: the part that is drawn.
    const int column = std::max(0, -r.left), row = std::max(0, -r.top);
    const CPixelRect drawn(column, row, column + backdrop.Width(), row + backdrop.Height());
    const int largest = CGLContext::LargestSide();
    const bool wholeFits = w <= largest && h <= largest && std::int64_t(w) * h <= CImageBuffer::kMaxPixels;
    const CSphereTiles tiles(CSphereGrid::Make(w, h), w, h, fov, drawn, wholeFits);
    if (tiles.PointsBound() > kMostPoints)
        return RenderStatus::kNoMemory;
    auto renderer = std::make_unique<CSphereRenderer>();
    renderer->BeginProgress(*m_pModel, tiles);
    CGLCurrentScope keep;
    CSharedGLContext gl(tiles.m_nFbWidth, tiles.m_nFbHeight);
    if (!gl.Get())
        return RenderStatus::kNoContext;
    renderer->Setup(nullptr, gl.Get(), w, h, fov, false);
    // A tile starts as the backdrop under it and goes back into the picture.
    auto load = [&](const CSphereTile& t, CImageBuffer& picture) {
        const int left = column - t.rect.left, top = row - t.rect.top;
        picture.Blit(backdrop, CPixelRect(left, top, left + backdrop.Width(), top + backdrop.Height()), false, 0, 0);
    };
    auto store = [&](const CSphereTile& t, const CImageBuffer& picture) {
        image.Blit(picture, CPixelRect(r.left + t.rect.left, r.top + t.rect.top, r.left + t.rect.right,
                                       r.top + t.rect.bottom), false, 0, 0);
    };
    try {
        renderer->RenderTiles(*m_pModel, CSphereRenderer::Progress::kStatusBar, tiles, load, store);
    } catch (const std::bad_alloc&) {
        // Tiles already drawn go: the picture keeps what it had.
        image.Blit(backdrop, CPixelRect(r.left + column, r.top + row, r.left + drawn.right, r.top + drawn.bottom),
                   false, 0, 0);
        throw;
    }
    return RenderStatus::kDrawn;
}

void CPlanetElement::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop, bool)
{
    // The whole rectangle, also where it reaches below the picture: the
    // planet keeps its size at every edge and is cut when copied in.
    CPixelRect r = rect;
    image.ToBufferRows(r);
    m_lastStatus = RenderStatus::kNoMemory;
    if (backdrop) {
        try {
            m_lastStatus = RenderOffscreen(image, r, *backdrop);
        } catch (const std::bad_alloc&) {
            m_lastStatus = RenderStatus::kNoMemory;
        }
    }
    if (m_lastStatus == RenderStatus::kNoMemory)
        ShowRenderMessage("Insufficent memory to render planet");
}
