#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "host/RenderProgress.h"
#include "planets/GLLightPool.h"
#include "planets/PointBatches.h"

class CGLContext;
class CImageBuffer;
class CPlanetModel;
class CSphereClip;
class CSphereTiles;
struct CLightSettings;
struct CSphereTile;

// Set while a sphere render runs; a render started meanwhile (through the
// message pump) draws nothing. Only the drawing thread touches it.
extern bool g_bSphereBusy;

// Draws a planet model as a lit, point-sampled sphere with OpenGL into a
// target picture that carries an offscreen context (CImageBuffer::
// CreateGLContext). The renderer walks a square grid over the unit disc,
// asks the model for the colour and normal above each position, and draws a
// one-pixel point there and at the mirror point on the far side, lit by the
// sun of g_lightList under g_lightSettings. Points fade out by alpha toward
// the rim; models with a ring get a glowing ring of points around the disc.
//
// The model is evaluated a row at a time on CPointBatches::ModelThreads()
// threads; the rows reach OpenGL on the calling thread in grid order, in
// chunks of whole rows, so the picture does not depend on the number of
// threads.
//
// With status-bar progress the ring's rows count on the bar before the
// body's, each pass pumping after every row.
class CSphereRenderer {
public:
    enum class Progress { kNone, kStatusBar };
    // How the points reach OpenGL. Both draw the same vertices in the same
    // order; vertex arrays spare the per-vertex calls.
    enum class Submit { kVertexArrays, kImmediate };

    CSphereRenderer() = default;
    CSphereRenderer(const CSphereRenderer&) = delete;
    CSphereRenderer& operator=(const CSphereRenderer&) = delete;

    // Prepares target's context: depth test, the centred square viewport of
    // side min(width, height), the perspective of fieldOfView degrees
    // vertically, and two lights. With clearColor every render starts from
    // black, else from the target's pixels (only depth is cleared). The
    // target is not owned. False when the target has no context.
    bool Setup(CImageBuffer* target, int width, int height, int fieldOfView, bool clearColor);
    // The same with a context of its own, not owned, at least as large as
    // the target, that draws the target into its bottom-left corner (a
    // context shared by several targets). Setup again after another
    // renderer has used the context.
    bool Setup(CImageBuffer* target, CGLContext* context, int width, int height, int fieldOfView, bool clearColor);
    // Draws the model into the target; nothing while g_bSphereBusy is set,
    // without a context or without a light. Testing g_bCancelRender before
    // every row and point, it stops early and keeps what it drew. Throws
    // std::bad_alloc when the memory for the rows cannot be had.
    void RenderSphere(const CPlanetModel& model, Progress progress);
    // The picture under a tile into the tile's picture (of the tile's
    // size), and the drawn tile's picture back to where it belongs.
    using LoadTile = std::function<void(const CSphereTile&, CImageBuffer&)>;
    using StoreTile = std::function<void(const CSphereTile&, const CImageBuffer&)>;
    // Draws the model over the width x height target given to Setup (with
    // no target and a context of at least tiles' framebuffer) one tile after
    // another, each loaded before and stored after it is drawn; the rows
    // of all tiles count on one progress bar. Stops between tiles, as
    // RenderSphere does between points, when g_bCancelRender is set. Throws
    // std::bad_alloc when a tile's memory cannot be had.
    void RenderTiles(const CPlanetModel& model, Progress progress, const CSphereTiles& tiles, const LoadTile& load,
                     const StoreTile& store);
    // Shows the status-bar progress of a render of model into a target of
    // width x height at once, and pumps, ahead of Setup and RenderSphere with
    // kStatusBar: the bar then stands, and Escape is seen, while a large
    // target's context is made and loaded. Nothing while g_bSphereBusy is set.
    void BeginProgress(const CPlanetModel& model, int width, int height);
    // The same ahead of RenderTiles, with tiles' units.
    void BeginProgress(const CPlanetModel& model, const CSphereTiles& tiles);

    void SetSubmit(Submit submit) { m_submit = submit; }
    // Seconds of the last render spent in OpenGL (loading the target,
    // submitting points, flushing and reading back).
    double LastGLSeconds() const { return m_dGLSeconds; }

    // The sun's direction (w = 0) for the light settings.
    static std::array<float, 4> SunPosition(const CLightSettings& settings);
    // The factor by which the sun's colour becomes its diffuse colour.
    static float DiffuseFactor(const CLightSettings& settings);

private:
    CGLContext* Context() const;
    // The viewport and projection that draw the target, or a tile of it,
    // into the current context.
    void SetView(const CSphereTile* tile, bool shiftProjection, int fbWidth, int fbHeight);
    // Draws the passes into the current context, their progress counting
    // from unit firstUnit; with a clip only its part of the grid.
    void Draw(const CPlanetModel& model, Progress progress, const struct CSphereGrid& grid, const CSphereClip* clip,
              std::int64_t firstUnit);
    void DrawTile(const CPlanetModel& model, Progress progress, const struct CSphereGrid& grid,
                  const CSphereTiles& tiles, const CSphereTile& tile, CImageBuffer& picture, std::int64_t firstUnit);
    void StartProgress(std::int64_t units);
    void SetUpSun();
    void RingPass(const CPlanetModel& model, const struct CSphereGrid& grid, Progress progress,
                  const CSphereClip* clip, std::int64_t firstUnit);
    void BodyPass(const CPlanetModel& model, const struct CSphereGrid& grid, Progress progress,
                  const CSphereClip* clip, std::int64_t firstUnit);
    bool SubmitChunk(const CPointBatches::Chunk& chunk, int perPoint, const struct CPassProgress& pass);
    void DrawVertices(const CPointVertex* vertices, int count);

    CImageBuffer* m_pTarget = nullptr;
    CGLContext* m_pContext = nullptr;  // null: the target's own
    int m_nWidth = 0, m_nHeight = 0;
    bool m_bClearColor = true;
    int m_nFieldOfView = 0;
    CGLLightPool m_lightPool;
    CGLLight* m_pLight0 = nullptr;
    CGLLight* m_pLight1 = nullptr;
    Submit m_submit = Submit::kVertexArrays;
    double m_dGLSeconds = 0.0;
    // The status bar's progress, from BeginProgress or the start of a
    // render with kStatusBar to the render's end.
    std::unique_ptr<CRenderProgress> m_pProgress;
};
