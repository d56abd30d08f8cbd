#include "planets/SphereRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "elements/DesignElement.h"
#include "host/RenderHost.h"
#include "host/RenderProgress.h"
#include "image/GLContext.h"
#include "image/ImageBuffer.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/PlanetModel.h"
#include "planets/SphereClip.h"
#include "planets/SphereGrid.h"
#include "planets/SphereTiles.h"
#include "planets/SphereVertices.h"

bool g_bSphereBusy = false;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool Cancelled()
{
    return g_bCancelRender.load(std::memory_order_relaxed);
}

// The ring's units of the progress bar, which come before the body's.
int RingUnits(const CPlanetModel& model, const CSphereGrid& grid)
{
    return model.m_nRing != 0 ? grid.m_nRingProgress : 0;
}

// The units of a whole render's progress bar.
std::int64_t WholeUnits(const CPlanetModel& model, const CSphereGrid& grid)
{
    return RingUnits(model, grid) + grid.m_nProgressTotal;
}

// The rows a pass draws: all of them, or those of a clip.
CSphereClip::Span AllOf(std::size_t count)
{
    return {0, int(count)};
}

}  // namespace

// How a pass reports its rows: pumping after each one, and the row-th of
// rows standing at unit first + units * row / rows of the bar, if there is one.
struct CPassProgress {
    bool pump = false;
    CRenderProgress* bar = nullptr;
    std::int64_t first = 0, units = 0;
    int rows = 1;

    void Step(int row) const
    {
        if (bar)
            bar->Step(first + units * row / rows);
    }
};

std::array<float, 4> CSphereRenderer::SunPosition(const CLightSettings& settings)
{
    const double theta = settings.m_nLightOrient * kDegreesToRadians;
    return {float(7.0 * std::cos(theta)), float((50 - settings.m_nLightElevation) * 0.5),
            float(-7.0 * std::sin(theta)), 0.0f};
}

float CSphereRenderer::DiffuseFactor(const CLightSettings& settings)
{
    return float(settings.m_nLightInten) * 0.01f;
}

bool CSphereRenderer::Setup(CImageBuffer* target, int width, int height, int fieldOfView, bool clearColor)
{
    return Setup(target, nullptr, width, height, fieldOfView, clearColor);
}

CGLContext* CSphereRenderer::Context() const
{
    if (m_pContext)
        return m_pContext;
    return m_pTarget ? m_pTarget->GLContext() : nullptr;
}

bool CSphereRenderer::Setup(CImageBuffer* target, CGLContext* context, int width, int height, int fieldOfView,
                            bool clearColor)
{
    m_pTarget = target;
    m_pContext = context;
    m_nWidth = width;
    m_nHeight = height;
    m_nFieldOfView = fieldOfView;
    m_bClearColor = clearColor;
    CGLContext* gl = Context();
    if (!gl || !gl->MakeCurrent())
        return false;
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    SetView(nullptr, false, 0, 0);
    if (!m_pLight0) {
        m_pLight0 = m_lightPool.Allocate();
        m_pLight1 = m_lightPool.Allocate();
    }
    gl->Release();
    return true;
}

void CSphereRenderer::SetView(const CSphereTile* tile, bool shiftProjection, int fbWidth, int fbHeight)
{
    // The centred square of side s, shifted by whole pixels to where the
    // tile's part of it lies in the framebuffer.
    const int s = std::min(m_nWidth, m_nHeight);
    int left = m_nHeight > m_nWidth ? 0 : (m_nWidth - m_nHeight) / 2;
    int bottom = m_nHeight > m_nWidth ? (m_nHeight - m_nWidth) / 2 : 0;
    if (tile) {
        left -= tile->rect.left - tile->fbLeft;
        bottom -= tile->rect.top - tile->fbBottom;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (shiftProjection) {
        // The square may be larger than any viewport: the framebuffer is the
        // viewport, and the projection maps the square onto it.
        glViewport(0, 0, fbWidth, fbHeight);
        glTranslated((2.0 * left + s) / fbWidth - 1.0, (2.0 * bottom + s) / fbHeight - 1.0, 0.0);
        glScaled(double(s) / fbWidth, double(s) / fbHeight, 1.0);
    } else {
        glViewport(left, bottom, s, s);
    }
    gluPerspective(double(m_nFieldOfView), 1.0, 0.5, 6.0);
    glMatrixMode(GL_MODELVIEW);
}

void CSphereRenderer::BeginProgress(const CPlanetModel& model, int width, int height)
{
    if (!g_bSphereBusy && !m_pProgress) {
        const CSphereGrid grid = CSphereGrid::Make(width, height);
        StartProgress(WholeUnits(model, grid));
    }
}

void CSphereRenderer::BeginProgress(const CPlanetModel& model, const CSphereTiles& tiles)
{
    if (!g_bSphereBusy && !m_pProgress)
        StartProgress(tiles.ProgressUnits(model));
}

void CSphereRenderer::StartProgress(std::int64_t units)
{
    m_pProgress = std::make_unique<CRenderProgress>();
    m_pProgress->Begin(units);
    PumpWaitingMessages();  // the bar shows before the work that follows
}

void CSphereRenderer::RenderSphere(const CPlanetModel& model, Progress progress)
{
    // A bar shown ahead of the render goes with it, drawn or not.
    struct EndProgress {
        std::unique_ptr<CRenderProgress>& progress;
        ~EndProgress() { progress.reset(); }
    } endProgress{m_pProgress};
    if (g_bSphereBusy)
        return;
    CGLContext* gl = Context();
    if (!gl || !m_pLight0)
        return;
    m_dGLSeconds = 0.0;
    const Clock::time_point loading = Clock::now();
    if (!gl->BeginDraw(*m_pTarget))
        return;
    m_dGLSeconds += Seconds(loading);
    g_bSphereBusy = true;
    // Whatever happens, the target gets what was drawn and the context and
    // the busy flag are released.
    struct Finish {
        CSphereRenderer& renderer;
        CGLContext& gl;
        ~Finish()
        {
            const Clock::time_point reading = Clock::now();
            gl.EndDraw(*renderer.m_pTarget);
            renderer.m_dGLSeconds += Seconds(reading);
            g_bSphereBusy = false;
        }
    } finish{*this, *gl};
    const CSphereGrid grid = CSphereGrid::Make(m_nWidth, m_nHeight);
    Draw(model, progress, grid, nullptr, 0);
}

void CSphereRenderer::RenderTiles(const CPlanetModel& model, Progress progress, const CSphereTiles& tiles,
                                  const LoadTile& load, const StoreTile& store)
{
    struct EndProgress {
        std::unique_ptr<CRenderProgress>& progress;
        ~EndProgress() { progress.reset(); }
    } endProgress{m_pProgress};
    if (g_bSphereBusy || !Context() || !m_pLight0)
        return;
    g_bSphereBusy = true;
    struct Busy {
        ~Busy() { g_bSphereBusy = false; }
    } busy;
    m_dGLSeconds = 0.0;
    const CSphereGrid grid = CSphereGrid::Make(m_nWidth, m_nHeight);
    if (progress == Progress::kStatusBar && !m_pProgress)
        StartProgress(tiles.ProgressUnits(model));
    std::int64_t first = 0;
    for (const CSphereTile& tile : tiles.m_tiles) {
        if (Cancelled())
            break;
        CImageBuffer picture;
        if (!picture.Create(tile.rect.Width(), tile.rect.Height()))
            throw std::bad_alloc();
        load(tile, picture);
        DrawTile(model, progress, grid, tiles, tile, picture, first);
        store(tile, picture);
        first += CSphereTiles::Units(model, tile);
    }
    // Each row steps the bar to the rows before it: full once all are drawn.
    if (m_pProgress && !Cancelled())
        m_pProgress->Step(first);
}

void CSphereRenderer::DrawTile(const CPlanetModel& model, Progress progress, const CSphereGrid& grid,
                               const CSphereTiles& tiles, const CSphereTile& tile, CImageBuffer& picture,
                               std::int64_t firstUnit)
{
    CGLContext& gl = *Context();
    const Clock::time_point loading = Clock::now();
    if (!gl.BeginDraw(picture, tile.fbLeft, tile.fbBottom))
        return;
    m_dGLSeconds += Seconds(loading);
    struct Finish {
        CSphereRenderer& renderer;
        CGLContext& gl;
        CImageBuffer& picture;
        const CSphereTile& tile;
        ~Finish()
        {
            const Clock::time_point reading = Clock::now();
            gl.EndDraw(picture, tile.fbLeft, tile.fbBottom);
            renderer.m_dGLSeconds += Seconds(reading);
        }
    } finish{*this, gl, picture, tile};
    SetView(&tile, tiles.m_bShiftProjection, tiles.m_nFbWidth, tiles.m_nFbHeight);
    Draw(model, progress, grid, &tile.clip, firstUnit);
}

void CSphereRenderer::SetUpSun()
{
    CLightSource& sun = *g_lightList.front();
    m_pLight0->SetAmbient(sun.m_ambient.data());
    m_pLight0->SetSpecular(sun.m_specular.data());
    m_pLight0->SetDiffuse(sun.ScaledDiffuse(DiffuseFactor(g_lightSettings)).data());
    // Set while the modelview matrix is the identity: a direction in eye space.
    m_pLight0->SetPosition(SunPosition(g_lightSettings).data());
}

void CSphereRenderer::Draw(const CPlanetModel& model, Progress progress, const CSphereGrid& grid,
                           const CSphereClip* clip, std::int64_t firstUnit)
{
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    struct PopMatrix {
        ~PopMatrix() { glPopMatrix(); }
    } popMatrix;
    if (g_lightList.empty() || !g_lightList.front())
        return;
    SetUpSun();
    glEnable(GL_NORMALIZE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glTranslatef(0.0f, 0.0f, -5.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(m_bClearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    glPointSize(1.0f);
    glScalef(1.0f, 1.0f, 1.0f);
    // The light model, material specular, shininess and emission keep
    // OpenGL's defaults: no highlight, a global ambient of 0.2.
    CGLLightPool::EnableLighting(true);
    m_pLight0->Enable(true);

    if (progress == Progress::kStatusBar && !m_pProgress)
        StartProgress(WholeUnits(model, grid));
    if (model.m_nRing != 0)
        RingPass(model, grid, progress, clip, firstUnit);
    BodyPass(model, grid, progress, clip,
             firstUnit + (clip ? (model.m_nRing != 0 ? clip->m_ringRows.Count() : 0) : RingUnits(model, grid)));
    if (!clip)
        m_pProgress.reset();
    const Clock::time_point flushing = Clock::now();
    glFlush();
    m_dGLSeconds += Seconds(flushing);
}

bool CSphereRenderer::SubmitChunk(const CPointBatches::Chunk& chunk, int perPoint, const CPassProgress& pass)
{
    // The cancel flag is tested before every row and point (a body point is
    // drawn with its mirror): the chunk is drawn up to the first point that
    // finds it set. Rows are pumped and stepped before the chunk is drawn,
    // so a cancel from the pump also ends the chunk after its row.
    int end = 0;
    bool more = true;
    for (int i = 0; i < chunk.rows && more; ++i) {
        const int begin = i == 0 ? 0 : chunk.rowEnds[i - 1];
        int n = 0;
        while (begin + n < chunk.rowEnds[i] && !Cancelled())
            n += perPoint;
        end = begin + n;
        more = end == chunk.rowEnds[i];
        if (pass.pump) {
            PumpWaitingMessages();
            pass.Step(chunk.firstRow + i);
            more = more && !Cancelled();
        }
    }
    DrawVertices(chunk.vertices, end);
    return more;
}

void CSphereRenderer::DrawVertices(const CPointVertex* vertices, int count)
{
    if (count == 0)
        return;
    const Clock::time_point start = Clock::now();
    if (m_submit == Submit::kVertexArrays) {
        glInterleavedArrays(GL_C4F_N3F_V3F, 0, vertices);
        glDrawArrays(GL_POINTS, 0, GLsizei(count));
    } else {
        for (int i = 0; i < count; ++i) {
            glColor4fv(vertices[i].color);
            glNormal3fv(vertices[i].normal);
            glVertex3fv(vertices[i].position);
        }
    }
    m_dGLSeconds += Seconds(start);
}

namespace {

// Runs the rows of a pass on the model threads. With status-bar progress the
// message pump runs while waiting for a chunk.
void RunRows(int count, int rowVertices, int scratchPoints, CSphereRenderer::Progress progress,
             const CPointBatches::Produce& produce, const CPointBatches::Consume& consume)
{
    const bool pump = progress != CSphereRenderer::Progress::kNone;
    CPointBatches::Run(count, rowVertices, scratchPoints, CPointBatches::ModelThreads(), produce, consume, [pump] {
        if (pump)
            PumpWaitingMessages();
    });
}

}  // namespace

void CSphereRenderer::RingPass(const CPlanetModel& model, const CSphereGrid& grid, Progress progress,
                               const CSphereClip* clip, std::int64_t firstUnit)
{
    const std::array<float, 4> rim = model.m_rimColor.ToUnitRGBAFloat();
    const CSphereClip::Span rows = clip ? clip->m_ringRows : AllOf(grid.m_ringRows.size());
    const CSphereClip::Span columns = clip ? clip->m_ringColumns : AllOf(grid.m_ringColumns.size());
    const std::int64_t units = clip ? rows.Count() : RingUnits(model, grid);
    const CPassProgress pass{progress != Progress::kNone, m_pProgress.get(), firstUnit, units,
                             std::max(rows.Count(), 1)};
    const bool immediate = m_submit == Submit::kImmediate;
    if (immediate)
        glBegin(GL_POINTS);
    RunRows(
        rows.Count(), columns.Count(), 0, progress,
        [&](int row, CPointVertex* out, CSurfacePoint*) {
            return CSphereVertices::RingRow(grid, rim, rows.first + row, out, clip);
        },
        [&](const CPointBatches::Chunk& chunk) { return SubmitChunk(chunk, 1, pass); });
    if (immediate)
        glEnd();
}

void CSphereRenderer::BodyPass(const CPlanetModel& model, const CSphereGrid& grid, Progress progress,
                               const CSphereClip* clip, std::int64_t firstUnit)
{
    const CSphereClip::Span rows = clip ? clip->m_bodyRows : AllOf(grid.m_bodyRows.size());
    const int columns = clip ? clip->m_bodyColumns.Count() : int(grid.m_bodyColumns.size());
    const CPassProgress pass{progress != Progress::kNone, m_pProgress.get(), firstUnit, rows.Count(),
                             std::max(rows.Count(), 1)};
    const bool immediate = m_submit == Submit::kImmediate;
    if (immediate)
        glBegin(GL_POINTS);
    RunRows(
        rows.Count(), 2 * columns, columns, progress,
        [&](int row, CPointVertex* out, CSurfacePoint* points) {
            return CSphereVertices::BodyRow(model, grid, rows.first + row, points, out, clip);
        },
        [&](const CPointBatches::Chunk& chunk) { return SubmitChunk(chunk, 2, pass); });
    if (immediate)
        glEnd();
}
