#include "planets/PlanetElement.h"

#include <algorithm>
#include <new>

#include "host/RenderHost.h"
#include "image/GLCurrentScope.h"
#include "image/SharedGLContext.h"
#include "planets/LightSettings.h"
#include "planets/SphereRenderer.h"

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
    auto offscreen = std::make_unique<CImageBuffer>();
    auto renderer = std::make_unique<CSphereRenderer>();
    const int w = r.Width(), h = r.Height();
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
