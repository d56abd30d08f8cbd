#include "planets/SphereRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "elements/DesignElement.h"
#include "host/RenderHost.h"
#include "host/RenderProgress.h"
#include "image/GLContext.h"
#include "image/ImageBuffer.h"
#include "image/ParallelRows.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/PlanetModel.h"
#include "planets/SphereGrid.h"

bool g_bSphereBusy = false;

static_assert(sizeof(CPointVertex) == 10 * sizeof(float), "the layout of GL_C4F_N3F_V3F");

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

// 1 - t^2 (3 - 2t): the smooth fade from 1 at t = 0 to 0 at t = 1.
float Fade(float t)
{
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// A row slot: the number of vertices, then the vertices; body rows keep the
// surface points they evaluate after the vertices.
constexpr std::size_t kSlotHeader = 16;

int& SlotCount(std::uint8_t* slot)
{
    return *reinterpret_cast<int*>(slot);
}

CPointVertex* SlotVertices(std::uint8_t* slot)
{
    return reinterpret_cast<CPointVertex*>(slot + kSlotHeader);
}

void SetVertex(CPointVertex& v, const float color[4], float nx, float ny, float nz, float x, float y, float z)
{
    std::memcpy(v.color, color, sizeof v.color);
    v.normal[0] = nx, v.normal[1] = ny, v.normal[2] = nz;
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
}

}  // namespace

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
    m_pTarget = target;
    m_nWidth = width;
    m_nHeight = height;
    m_nFieldOfView = fieldOfView;
    m_bClearColor = clearColor;
    CGLContext* gl = target ? target->GLContext() : nullptr;
    if (!gl || !gl->MakeCurrent())
        return false;
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    const int s = std::min(width, height);
    if (height > width)
        glViewport(0, (height - width) / 2, s, s);
    else
        glViewport((width - height) / 2, 0, s, s);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(double(fieldOfView), 1.0, 0.5, 6.0);
    glMatrixMode(GL_MODELVIEW);
    m_pLight0 = m_lightPool.Allocate();
    m_pLight1 = m_lightPool.Allocate();
    gl->Release();
    return true;
}

void CSphereRenderer::RenderSphere(const CPlanetModel& model, Progress progress)
{
    if (g_bSphereBusy)
        return;
    CGLContext* gl = m_pTarget ? m_pTarget->GLContext() : nullptr;
    if (!gl || !m_pLight0)
        return;
    m_dGLSeconds = 0.0;
    m_batch.clear();  // a render that ran out of memory may have left rows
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
    Draw(model, progress);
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

void CSphereRenderer::Draw(const CPlanetModel& model, Progress progress)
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

    const CSphereGrid grid = CSphereGrid::Make(m_pTarget->Width(), m_pTarget->Height());
    std::unique_ptr<CRenderProgress> bar;
    if (progress == Progress::kStatusBar) {
        bar = std::make_unique<CRenderProgress>();
        bar->Begin(grid.m_nProgressTotal);
    }
    if (model.m_nRing != 0)
        RingPass(model, grid, progress);
    BodyPass(model, grid, progress, bar.get());
    if (bar)
        bar->End();
    const Clock::time_point flushing = Clock::now();
    glFlush();
    m_dGLSeconds += Seconds(flushing);
}

void CSphereRenderer::SubmitRow(const CPointVertex* vertices, int count, int perPoint)
{
    // The cancel flag is tested before every point (a body point is drawn
    // with its mirror): take the points up to the first one that finds it set.
    int points = 0;
    while (points * perPoint < count && !Cancelled())
        ++points;
    const int n = points * perPoint;
    if (n == 0)
        return;
    const Clock::time_point start = Clock::now();
    if (m_submit == Submit::kVertexArrays) {
        // OpenGL takes large draws faster per vertex; batching rows keeps
        // the vertices and their order.
        m_batch.insert(m_batch.end(), vertices, vertices + n);
        if (m_batch.size() >= kBatchVertices)
            FlushBatch();
    } else {
        for (int i = 0; i < n; ++i) {
            glColor4fv(vertices[i].color);
            glNormal3fv(vertices[i].normal);
            glVertex3fv(vertices[i].position);
        }
    }
    m_dGLSeconds += Seconds(start);
}

void CSphereRenderer::EndPass()
{
    const Clock::time_point start = Clock::now();
    if (m_submit == Submit::kImmediate)
        glEnd();
    else
        FlushBatch();
    m_dGLSeconds += Seconds(start);
}

void CSphereRenderer::FlushBatch()
{
    if (m_batch.empty())
        return;
    glInterleavedArrays(GL_C4F_N3F_V3F, 0, m_batch.data());
    glDrawArrays(GL_POINTS, 0, GLsizei(m_batch.size()));
    m_batch.clear();
}

namespace {

// Runs the rows of a pass: produce on all cores, consume in order here.
// With status-bar progress the message pump runs while waiting for a row.
void RunRows(int count, std::size_t slotBytes, CSphereRenderer::Progress progress,
             const std::function<void(int, std::uint8_t*)>& produce,
             const std::function<void(int, std::uint8_t*)>& consume)
{
    const bool pump = progress != CSphereRenderer::Progress::kNone;
    CParallelRows::Run(count, slotBytes, produce, consume, [pump] {
        if (pump)
            PumpWaitingMessages();
    });
}

}  // namespace

void CSphereRenderer::RingPass(const CPlanetModel& model, const CSphereGrid& grid, Progress progress)
{
    const std::vector<float>& columns = grid.m_ringColumns;
    const float inner = grid.m_fInner, outer = grid.m_fOuter;
    std::array<float, 4> rim = model.m_rimColor.ToUnitRGBAFloat();
    const bool immediate = m_submit == Submit::kImmediate;
    if (immediate)
        glBegin(GL_POINTS);
    RunRows(
        int(grid.m_ringRows.size()), kSlotHeader + columns.size() * sizeof(CPointVertex), progress,
        [&](int row, std::uint8_t* slot) {
            const float y = grid.m_ringRows[std::size_t(row)];
            CPointVertex* out = SlotVertices(slot);
            int n = 0;
            std::array<float, 4> color = rim;
            for (const float x : columns) {
                const float r = std::sqrt(x * x + y * y);
                if (!(inner <= r && r <= outer))
                    continue;
                if (r < 1.0f)
                    color[3] = 1.0f;
                else if (r < outer)
                    color[3] = Fade((r - 1.0f) / (outer - 1.0f));
                else
                    color[3] = 0.0f;
                SetVertex(out[n++], color.data(), x, y, 0.0f, x, y, 0.0f);
            }
            SlotCount(slot) = n;
        },
        [&](int, std::uint8_t* slot) { SubmitRow(SlotVertices(slot), SlotCount(slot), 1); });
    EndPass();
}

void CSphereRenderer::BodyPass(const CPlanetModel& model, const CSphereGrid& grid, Progress progress,
                               CRenderProgress* bar)
{
    const std::vector<float>& columns = grid.m_bodyColumns;
    const float inner = grid.m_fInner;
    const std::size_t vertexBytes = 2 * columns.size() * sizeof(CPointVertex);
    const std::size_t slotBytes = kSlotHeader + vertexBytes + columns.size() * sizeof(CSurfacePoint);
    const bool immediate = m_submit == Submit::kImmediate;
    if (immediate)
        glBegin(GL_POINTS);
    RunRows(
        int(grid.m_bodyRows.size()), slotBytes, progress,
        [&](int row, std::uint8_t* slot) {
            const float y = grid.m_bodyRows[std::size_t(row)];
            CSurfacePoint* points = reinterpret_cast<CSurfacePoint*>(slot + kSlotHeader + vertexBytes);
            int n = 0;
            for (const float x : columns) {
                const double w = double(x) * x + double(y) * y;
                if (float(std::sqrt(w)) > 1.0f)
                    continue;
                CSurfacePoint& p = *new (points + n++) CSurfacePoint;
                p.m_position[0] = x;
                p.m_position[1] = y;
                // w can exceed 1 by a rounding error where r rounds to 1;
                // such points lie on the rim, not at a NaN depth.
                p.m_position[2] = float(std::sqrt(std::max(0.0, 1.0 - w)));
            }
            model.ComputeSurfaces(points, n);
            CPointVertex* out = SlotVertices(slot);
            for (int i = 0; i < n; ++i) {
                const CSurfacePoint& p = points[i];
                const float x = p.m_position[0], z = p.m_position[2];
                const float r = float(std::sqrt(double(x) * x + double(y) * y));
                std::array<float, 4> color = p.m_color.ToUnitRGBAFloat();
                if (r > inner)
                    color[3] = r >= 1.0f ? 0.0f : Fade((r - inner) / (1.0f - inner));
                SetVertex(out[2 * i], color.data(), p.m_normal[0], p.m_normal[1], p.m_normal[2], x, y, z);
                SetVertex(out[2 * i + 1], color.data(), p.m_normal[0], p.m_normal[1], -p.m_normal[2], x, y, -z);
            }
            SlotCount(slot) = 2 * n;
        },
        [&](int row, std::uint8_t* slot) {
            SubmitRow(SlotVertices(slot), SlotCount(slot), 2);
            if (progress != Progress::kNone) {
                PumpWaitingMessages();
                if (bar)
                    bar->Step(row);
            }
        });
    EndPass();
}
