// Planets at 500, 1000 and 2000 pixels on one thread and on all cores, with
// the share of the time spent in OpenGL (loading the target, submitting the
// points, flushing and reading back); the rest is evaluating the model.
// Beside them the same points drawn with bare OpenGL, and whole placements,
// those beyond 2048 pixels drawn in tiles.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "elements/Placement.h"
#include "elements/Random.h"
#include "image/GLContext.h"
#include "image/ImageBuffer.h"
#include "image/SharedGLContext.h"
#include "image/UndoableImage.h"
#include "planets/EarthElement.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/MoonElement.h"
#include "planets/SphereGrid.h"
#include "planets/SphereRenderer.h"
#include "planets/SphereVertices.h"
#include "planets/SurfacePoint.h"
#include "planets/VenusElement.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void UseThreads(int threads)
{
    setenv("VASTARIA_THREADS", std::to_string(threads).c_str(), 1);
}

void EnsureSun()
{
    if (g_lightList.empty())
        CreateSunLight(g_lightList);
}

std::uint64_t Hash(const CImageBuffer& image)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < image.ByteCount(); ++i)
        h = (h ^ image.Pixels()[i]) * 1099511628211ull;
    return h;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class Model>
void RenderPlanet(benchmark::State& state)
{
    const int size = int(state.range(0));
    UseThreads(int(state.range(1)));
    EnsureSun();
    SetRandomSeed(11);
    Model model;
    CImageBuffer target;
    target.Create(size, size);
    if (!target.CreateGLContext()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    CSphereRenderer renderer;
    renderer.Setup(&target, size, size, 30, false);
    double gl = 0.0, total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        renderer.RenderSphere(model, CSphereRenderer::Progress::kNone);
        total += Seconds(start);
        gl += renderer.LastGLSeconds();
    }
    state.counters["gl_share"] = total > 0 ? gl / total : 0.0;
    state.counters["gl_ms"] = benchmark::Counter(gl * 1e3 / double(state.iterations()));
}

// The points of a render, made once by the model, drawn with the plainest
// OpenGL: the renderer's state set call by call, then one client vertex
// array and one glDrawArrays per pass. Loading and reading the target are
// the context's, as for the renderer, so the two differ only in how the
// points are made and handed over.
class CBareSphere {
public:
    CBareSphere(const CPlanetModel& model, int size) : m_nSize(size)
    {
        const CSphereGrid grid = CSphereGrid::Make(size, size);
        std::vector<CPointVertex> row(2 * std::max(grid.m_ringColumns.size(), grid.m_bodyColumns.size()));
        std::vector<CSurfacePoint> points(grid.m_bodyColumns.size());
        if (model.m_nRing != 0)
            for (int y = 0; y < int(grid.m_ringRows.size()); ++y) {
                const int n = CSphereVertices::RingRow(grid, model.m_rimColor.ToUnitRGBAFloat(), y, row.data());
                m_ring.insert(m_ring.end(), row.begin(), row.begin() + n);
            }
        for (int y = 0; y < int(grid.m_bodyRows.size()); ++y) {
            const int n = CSphereVertices::BodyRow(model, grid, y, points.data(), row.data());
            m_body.insert(m_body.end(), row.begin(), row.begin() + n);
        }
    }

    void Draw(CImageBuffer& target, int fieldOfView) const
    {
        CGLContext& gl = *target.GLContext();
        gl.BeginDraw(target);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glViewport(0, 0, m_nSize, m_nSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(double(fieldOfView), 1.0, 0.5, 6.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        CLightSource& sun = *g_lightList.front();
        glLightfv(GL_LIGHT0, GL_AMBIENT, sun.m_ambient.data());
        glLightfv(GL_LIGHT0, GL_SPECULAR, sun.m_specular.data());
        glLightfv(GL_LIGHT0, GL_DIFFUSE, sun.ScaledDiffuse(CSphereRenderer::DiffuseFactor(g_lightSettings)).data());
        glLightfv(GL_LIGHT0, GL_POSITION, CSphereRenderer::SunPosition(g_lightSettings).data());
        glEnable(GL_NORMALIZE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glTranslatef(0.0f, 0.0f, -5.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        for (const std::vector<CPointVertex>* pass : {&m_ring, &m_body})
            if (!pass->empty()) {
                glInterleavedArrays(GL_C4F_N3F_V3F, 0, pass->data());
                glDrawArrays(GL_POINTS, 0, GLsizei(pass->size()));
            }
        glFlush();
        gl.EndDraw(target);
    }

private:
    int m_nSize;
    std::vector<CPointVertex> m_ring, m_body;
};

// Bare OpenGL and the renderer, warm (each has drawn once), in pairs, each
// from the same starting picture; the iteration's time is the renderer's.
// Fails when the two pictures differ.
template <class Model>
void BareAndOurs(benchmark::State& state)
{
    const int size = int(state.range(0));
    UseThreads(int(state.range(1)));
    EnsureSun();
    SetRandomSeed(11);
    Model model;
    const CBareSphere bare(model, size);
    CImageBuffer start, ourTarget, bareTarget;
    start.Create(size, size);
    start.Fill(0x203040);
    for (CImageBuffer* t : {&ourTarget, &bareTarget}) {
        t->Create(size, size);
        if (!t->CreateGLContext()) {
            state.SkipWithError("no OpenGL context");
            return;
        }
    }
    CSphereRenderer renderer;
    renderer.Setup(&ourTarget, size, size, 30, false);
    renderer.RenderSphere(model, CSphereRenderer::Progress::kNone);
    bare.Draw(bareTarget, 30);
    std::vector<double> bareSeconds, ourSeconds, ourGLSeconds;
    for (auto _ : state) {
        std::memcpy(bareTarget.Pixels(), start.Pixels(), start.ByteCount());
        std::memcpy(ourTarget.Pixels(), start.Pixels(), start.ByteCount());
        Clock::time_point t = Clock::now();
        bare.Draw(bareTarget, 30);
        bareSeconds.push_back(Seconds(t));
        t = Clock::now();
        renderer.RenderSphere(model, CSphereRenderer::Progress::kNone);
        ourSeconds.push_back(Seconds(t));
        ourGLSeconds.push_back(renderer.LastGLSeconds());
        state.SetIterationTime(ourSeconds.back());
    }
    if (Hash(ourTarget) != Hash(bareTarget))
        state.SkipWithError("the renderer's picture differs from bare OpenGL's");
    state.counters["bare_ms"] = Median(bareSeconds) * 1e3;
    state.counters["ours_ms"] = Median(ourSeconds) * 1e3;
    state.counters["ours_gl_ms"] = Median(ourGLSeconds) * 1e3;
    state.counters["ratio"] = Median(ourSeconds) / Median(bareSeconds);
}

// The whole placement: offscreen picture, context, backdrop and copy back;
// with a fresh context each time, or on the context placements keep.
template <class Element, bool kFreshContext>
void PlacePlanet(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    UseThreads(int(state.range(2)));
    EnsureSun();
    Element planet;
    CUndoableImage picture;
    picture.Image().Create(w + 40, h + 40);
    for (auto _ : state) {
        if (kFreshContext)
            CSharedGLContext::FreeKept();
        PlaceDraggedElement(picture, planet, {20, 20, 20 + w, 20 + h}, 11);
    }
}

int Cores()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int size : {500, 1000, 2000})
        for (int threads : {1, Cores()})
            b->Args({size, threads});
    b->ArgNames({"pixels", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Placements(benchmark::internal::Benchmark* b)
{
    for (int threads : {1, 2, 4, Cores()})
        b->Args({130, 150, threads});
    for (int size : {500, 1000, 2000})
        for (int threads : {1, Cores()})
            b->Args({size, size, threads});
    // Drawn in tiles, beyond 2048 pixels.
    for (int size : {3000, 4096})
        b->Args({size, size, Cores()});
    b->ArgNames({"width", "height", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Pairs are slow at 2000 pixels; a few per repetition, medians across them.
void BareSizes(benchmark::internal::Benchmark* b)
{
    for (int threads : {1, 2, 4, Cores()})
        b->Args({2000, threads});
    b->ArgNames({"pixels", "threads"})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

}  // namespace

BENCHMARK(RenderPlanet<CVenusModel>)->Apply(Sizes);
BENCHMARK(RenderPlanet<CMoonModel>)->Apply(Sizes);
BENCHMARK(RenderPlanet<CEarthModel>)->Apply(Sizes);
BENCHMARK(BareAndOurs<CEarthModel>)->Apply(BareSizes);
BENCHMARK(BareAndOurs<CVenusModel>)->Apply(BareSizes);
BENCHMARK(BareAndOurs<CMoonModel>)->Apply(BareSizes);
BENCHMARK(PlacePlanet<CEarthElement, false>)->Apply(Placements);
BENCHMARK(PlacePlanet<CEarthElement, true>)->Apply(Placements);
