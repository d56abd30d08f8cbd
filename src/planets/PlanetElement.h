#pragma once

#include <memory>

#include "elements/DesignElement.h"
#include "planets/PlanetModel.h"

// A planet tool: a design element that owns a planet surface model and draws
// it as a lit sphere (CSphereRenderer) into an offscreen picture the size of
// the placement rectangle, over the picture it covers, then copies that back.
// A rectangle larger than CSphereTiles::WholeSide() is drawn only where it meets
// the picture, a tile at a time, each over the picture under it and copied
// back, so that memory follows the picture and not the planet. The OpenGL
// context is the one placements share (CSharedGLContext).
class CPlanetElement : public CDesignElement {
public:
    // How the last Render ended.
    enum class RenderStatus {
        kDrawn,     // drawn (or cancelled part-way)
        kNoMemory,  // no backdrop, or no memory: "Insufficent memory to render planet" was shown
        kNoContext  // no OpenGL context for the offscreen picture: nothing drawn, nothing shown
    };

    void LoadDefaults() override;
    void SaveDefaults() override;
    // backdrop must be the region under rect saved for undo; the planet
    // render always drives the progress bar, whatever showProgress says.
    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    bool ReadsBackdrop() const override { return true; }
    void Prepare() override;
    void DrawOutline(COutlinePainter& painter, const CPixelRect& rect) override;

    CPlanetModel& Model() { return *m_pModel; }
    const CPlanetModel& Model() const { return *m_pModel; }
    RenderStatus LastRenderStatus() const { return m_lastStatus; }

protected:
    explicit CPlanetElement(std::unique_ptr<CPlanetModel> model) : m_pModel(std::move(model)) {}
    // A copy has a model of its own, in the state of other's, lattices included.
    CPlanetElement(const CPlanetElement& other)
        : CDesignElement(other), m_pModel(other.m_pModel->Clone()), m_lastStatus(other.m_lastStatus)
    {
    }

private:
    RenderStatus RenderOffscreen(CImageBuffer& image, const CPixelRect& rows, const CImageBuffer& backdrop);
    RenderStatus RenderTiled(CImageBuffer& image, const CPixelRect& rows, const CImageBuffer& backdrop);

    std::unique_ptr<CPlanetModel> m_pModel;
    RenderStatus m_lastStatus = RenderStatus::kDrawn;
};
