#include "dialogs/PlanetPreviewWnd.h"

#include <QPointer>
#include <new>

#include "dialogs/ElementPreviewWnd.h"
#include "dialogs/PlanetDlg.h"
#include "elements/Random.h"
#include "image/GLCurrentScope.h"
#include "shell/AppSettings.h"
#include "shell/EventLog.h"

CPlanetPreviewWnd::CPlanetPreviewWnd(CPlanetDlg& dialog, QSize size) : CPreviewWnd(&dialog, size), m_dialog(dialog)
{
}

void CPlanetPreviewWnd::InitBuffer()
{
    CPreviewWnd::InitBuffer();
    CGLCurrentScope keep;
    m_bHasContext = !m_buffer.IsEmpty() && m_buffer.CreateGLContext() &&
                    m_renderer.Setup(&m_buffer, m_buffer.Width(), m_buffer.Height(), kFieldOfView, true);
}

void CPlanetPreviewWnd::UpdatePreview()
{
    CPlanetModel* model = m_dialog.Model();
    if (!m_bHasContext || !model) {
        update();
        return;
    }
    // A failed commit shows a message box, whose event loop may close the dialog.
    QPointer<CPlanetPreviewWnd> alive(this);
    m_dialog.CopyFromDialog(*m_dialog.Element());
    if (!alive)
        return;
    // A placement being changed keeps its seed; otherwise the preview
    // picks the one the next placement starts from.
    if (const std::optional<std::int32_t> seed = m_dialog.FixedSeed()) {
        SetRandomSeed(*seed);
    } else {
        SetRandomSeed(std::int32_t(CElementPreviewWnd::TickCount()));
        g_nLastPreviewSeed = GetRandomSeed();
        CEventLog::Write("preview seed " + std::to_string(g_nLastPreviewSeed));
    }
    model->Prepare();
    try {
        CGLCurrentScope keep;
        m_renderer.RenderSphere(*model, CSphereRenderer::Progress::kNone);
    } catch (const std::bad_alloc&) {
        // No memory for the rows: the pane shows what it showed before.
    }
    update();
    m_dialog.ShowLookCaption();
}
