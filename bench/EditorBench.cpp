// The editor's costs around a render: painting the picture into the view, and
// pumping the message loop after every star.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <benchmark/benchmark.h>

#include "app/MainFrame.h"
#include "app/StatusBarRenderHost.h"
#include "app/VastariaApp.h"
#include "dialogs/ElementPropertyDlg.h"
#include "dialogs/LightingDlg.h"
#include "dialogs/PlanetDlg.h"
#include "dialogs/PlanetPreviewWnd.h"
#include "dialogs/PreviewWnd.h"
#include "document/ProjectWriter.h"
#include "document/VastariaDoc.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "elements/StarField.h"
#include "host/RenderHost.h"
#include "tools/ToolSet.h"
#include "view/ToolDialogs.h"
#include "view/VastariaView.h"
#include <QSlider>
#include "planets/SphereRenderer.h"
#include "host/PortableMath.h"

namespace {

struct CEditor {
    QTemporaryDir dir;
    CVastariaApp app;
    CEditor()
    {
        qputenv("XDG_STATE_HOME", dir.path().toLocal8Bit());  // its autosave, not the user's
        app.InitInstance({}, dir.filePath("settings.ini"));
    }
    ~CEditor()
    {
        app.Document().SetModifiedFlag(false);
        app.ExitInstance();
    }
};

// One full repaint of a 1280 x 960 client area showing a 1920 x 1080 picture.
void BM_PaintClientArea(benchmark::State& state)
{
    CEditor editor;
    CImageBuffer picture;
    picture.Create(1920, 1080);
    std::string path = editor.dir.filePath("big.bmp").toStdString();
    if (!picture.SaveBmp24(path) || !editor.app.Document().OnOpenDocument(QString::fromStdString(path))) {
        state.SkipWithError("cannot make the picture");
        return;
    }
    CMainFrame& frame = *editor.app.MainFrame();
    QWidget* viewport = frame.View()->viewport();
    frame.resize(frame.size() + QSize(1280, 960) - viewport->size());
    QImage target(viewport->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        viewport->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * viewport->width() * viewport->height());
}
BENCHMARK(BM_PaintClientArea)->Unit(benchmark::kMillisecond);

// One full repaint of a 1280 x 960 client area showing the largest picture
// (16384 x 16384) zoomed to fit, which the zoom's lower limit makes 1/16.
// Range 0: the picture unchanged since the last paint; range 1: a star of
// 512 x 512 pixels placed before each paint, whose part of the reduced copy
// the paint brings up to date; range 2: the first paint after zooming to
// fit from 1:1, which makes the whole reduced copy.
void BM_PaintFitLargePicture(benchmark::State& state)
{
    CEditor editor;
    std::string path = editor.dir.filePath("largest.bmp").toStdString();
    {
        CImageBuffer picture;
        if (!picture.Create(16384, 16384)) {
            state.SkipWithError("no memory for the picture");
            return;
        }
        for (int y = 0; y < picture.Height(); ++y)
            std::memset(picture.Row(y), y & 0xFF, std::size_t(picture.Width()) * 3);
        if (!picture.SaveBmp24(path)) {
            state.SkipWithError("cannot save the picture");
            return;
        }
    }
    CVastariaDoc& doc = editor.app.Document();
    if (!doc.OnOpenDocument(QString::fromStdString(path))) {
        state.SkipWithError("cannot open the picture");
        return;
    }
    CMainFrame& frame = *editor.app.MainFrame();
    CVastariaView& view = *frame.View();
    QWidget* viewport = view.viewport();
    frame.resize(frame.size() + QSize(1280, 960) - viewport->size());
    view.ZoomToFit();
    QImage target(viewport->size(), QImage::Format_RGB32);
    viewport->render(&target);  // makes the reduced copy
    SetRenderHost(nullptr);
    CStar star;
    const CPixelRect rect(4096, 4096, 4608, 4608);
    for (auto _ : state) {
        if (state.range(0) == 2) {
            view.ZoomActualSize();
            view.ZoomToFit();
        } else if (state.range(0) == 1) {
            state.PauseTiming();
            SetRandomSeed(1);
            star.Prepare();
            star.Render(doc.Image(), rect, nullptr, false);
            state.ResumeTiming();
            view.InvalidateImageRect(rect);
        }
        viewport->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    SetRenderHost(editor.app.RenderHost());
    state.SetLabel(QString("zoom %1").arg(view.Zoom()).toStdString());
}
BENCHMARK(BM_PaintFitLargePicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A star field of 8 stars per pixel over 640 x 480 (2.5 million stars, each
// followed by a pump), with the editor's host and with none.
void BM_StarFieldClick(benchmark::State& state)
{
    CEditor editor;
    CRenderHost* host = state.range(0) ? editor.app.RenderHost() : nullptr;
    SetRenderHost(host);
    CStarField field;
    field.m_dDensity = 8.0;
    for (auto _ : state) {
        RenderIntoRect(editor.app.Document().Picture(), field, CPixelRect(0, 0, 640, 480));
        benchmark::DoNotOptimize(editor.app.Document().Image().Pixels());
    }
    SetRenderHost(editor.app.RenderHost());
}
BENCHMARK(BM_StarFieldClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each element's preview: the render alone (with its Prepare, as the pane
// does) into a buffer of the preview frame's size, and a click on the pane
// until it has painted again. Arguments: the tool, then 0 for the render and
// 1 for the click.
void BM_ElementPreview(benchmark::State& state)
{
    CEditor editor;
    editor.app.MainFrame()->View()->SelectTool(int(state.range(0)));
    auto* dialog = qobject_cast<CElementPropertyDlg*>(g_pToolDialog);
    if (!dialog || !dialog->Preview() || !dialog->Element()) {
        state.SkipWithError("no dialog");
        return;
    }
    CPreviewWnd& pane = *dialog->Preview();
    CDesignElement& element = *dialog->Element();
    const CPixelRect rect(0, 0, pane.width(), pane.height());
    CImageBuffer buffer;
    buffer.Create(pane.width(), pane.height());
    for (auto _ : state) {
        if (state.range(1) == 0) {
            SetRandomSeed(1);
            element.Prepare();
            element.Render(buffer, rect, nullptr, false);
        } else {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(pane.geometry().center()), QPointF(),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &press);
            pane.repaint();
        }
        benchmark::DoNotOptimize(buffer.Pixels());
    }
    state.SetLabel(std::string(ToolName(int(state.range(0)))) + " " + std::to_string(pane.width()) + " x " +
                   std::to_string(pane.height()));
    state.SetItemsProcessed(state.iterations() * rect.Width() * rect.Height());
}
BENCHMARK(BM_ElementPreview)
    ->ArgsProduct({{kToolStarField, kToolCluster, kToolNebula, kToolStar, kToolGas, kToolVortex, kToolLensFlare},
                   {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A planet's preview at its pane's size with the pane's lasting context
// (range 1: 8 Venus, 9 Moon, 10 Earth), and for comparison a render that
// makes a context, framebuffer and renderer of its own each time (range 0 = 1).
void BM_PlanetPreview(benchmark::State& state)
{
    CEditor editor;
    editor.app.MainFrame()->View()->SelectTool(int(state.range(1)));
    auto* dialog = qobject_cast<CPlanetDlg*>(g_pToolDialog);
    if (!dialog || !dialog->Preview() || !dialog->Model()) {
        state.SkipWithError("no planet dialog");
        return;
    }
    CPreviewWnd& pane = *dialog->Preview();
    for (auto _ : state) {
        if (state.range(0) == 0) {
            pane.UpdatePreview();
        } else {
            CImageBuffer buffer;
            CSphereRenderer renderer;
            if (!buffer.Create(pane.width(), pane.height()) || !buffer.CreateGLContext() ||
                !renderer.Setup(&buffer, buffer.Width(), buffer.Height(), CPlanetPreviewWnd::kFieldOfView, true)) {
                state.SkipWithError("no context");
                return;
            }
            dialog->Model()->Prepare();
            renderer.RenderSphere(*dialog->Model(), CSphereRenderer::Progress::kNone);
        }
        benchmark::DoNotOptimize(pane.Buffer().Pixels());
    }
    state.SetLabel(std::to_string(pane.width()) + " x " + std::to_string(pane.height()));
}
BENCHMARK(BM_PlanetPreview)->ArgsProduct({{0, 1}, {8, 9, 10}})->Unit(benchmark::kMillisecond);

// One step of a lighting slider with the Earth dialog open, and the events
// it posts: the settings change and the preview is only scheduled.
void BM_LightingSliderStep(benchmark::State& state)
{
    CEditor editor;
    editor.app.MainFrame()->View()->SelectTool(10);
    auto* dialog = qobject_cast<CPlanetDlg*>(g_pToolDialog);
    if (!dialog || !dialog->LightingDlg()) {
        state.SkipWithError("no lighting dialog");
        return;
    }
    QSlider* slider = dialog->LightingDlg()->Slider(CLightingDlg::kOrientationId);
    int step = 0;
    for (auto _ : state) {
        slider->setValue(++step % 360);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LightingSliderStep)->Unit(benchmark::kMicrosecond);

// What an autosave of the largest picture (16384 x 16384, a star placed
// on it) costs the window's thread, which makes the files ready and leaves
// their writing to a thread of its own. Range 0: the first autosave of the
// history, which copies the base picture; range 1: a later one, whose base
// is written already.
void BM_AutosavePreparesTheLargestPicture(benchmark::State& state)
{
    CEditor editor;
    CVastariaDoc& doc = editor.app.Document();
    std::string path = editor.dir.filePath("largest.bmp").toStdString();
    {
        CImageBuffer picture;
        if (!picture.Create(16384, 16384) || !picture.SaveBmp24(path)) {
            state.SkipWithError("cannot make the picture");
            return;
        }
    }
    if (!doc.OnOpenDocument(QString::fromStdString(path))) {
        state.SkipWithError("cannot open the picture");
        return;
    }
    SetRenderHost(nullptr);
    CStar star;
    CUndoableImage& picture = doc.Picture();
    doc.BeginPlacement();
    PlaceDraggedElement(picture, star, CPixelRect(4096, 4096, 4608, 4608), 1);
    doc.EndPlacement(PlacementResult::kPlaced, kToolStar, CPixelRect(4096, 4096, 4608, 4608), false, 1, star, "Star");
    const QString recipe = editor.dir.filePath("autosave.vrecipe");
    CProjectWriter writer(true);
    std::string reason;
    if (state.range(0) == 1) {
        CProjectFiles files;
        doc.PrepareProject(recipe, writer, true, files, reason);
        writer.Written(true);
    }
    for (auto _ : state) {
        CProjectFiles files;
        if (!doc.PrepareProject(recipe, writer, true, files, reason)) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(files.text.data());
        state.PauseTiming();
        writer.Written(state.range(0) == 1);  // known as written, or not
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosavePreparesTheLargestPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
