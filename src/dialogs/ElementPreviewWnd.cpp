#include "dialogs/ElementPreviewWnd.h"

#include <QPointer>
#include <chrono>

#include "dialogs/ElementPropertyDlg.h"
#include "elements/Color.h"
#include "elements/Random.h"
#include "shell/AppSettings.h"
#include "shell/EventLog.h"

namespace {
CElementPreviewWnd::TickSource g_tickSource = nullptr;
}  // namespace

CElementPreviewWnd::CElementPreviewWnd(CElementPropertyDlg& dialog, QSize size)
    : CPreviewWnd(&dialog, size), m_dialog(dialog)
{
}

void CElementPreviewWnd::SetTickSource(TickSource source)
{
    g_tickSource = source;
}

std::uint32_t CElementPreviewWnd::TickCount()
{
    if (g_tickSource)
        return g_tickSource();
    // steady_clock counts from boot on Linux, as the platform's tick count does.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return std::uint32_t(ms.count());
}

void CElementPreviewWnd::UpdatePreview()
{
    CDesignElement* element = m_dialog.Element();
    if (!element || m_buffer.IsEmpty())
        return;
    // A failed commit shows a message box, whose event loop may close the dialog.
    QPointer<CElementPreviewWnd> alive(this);
    m_dialog.SetInputEnabled(false);
    m_buffer.Fill(CColor(g_appSettings.bkgndColor, true).Packed());
    m_dialog.CopyFromDialog(*element);
    if (!alive)
        return;
    // A placement being changed keeps its seed; otherwise the preview
    // picks the one the next placement starts from.
    if (const std::optional<std::int32_t> seed = m_dialog.FixedSeed()) {
        SetRandomSeed(*seed);
    } else {
        SetRandomSeed(std::int32_t(TickCount()));
        g_nLastPreviewSeed = GetRandomSeed();
        CEventLog::Write("preview seed " + std::to_string(g_nLastPreviewSeed));
    }
    element->Prepare();
    element->Render(m_buffer, CPixelRect(0, 0, m_buffer.Width(), m_buffer.Height()), nullptr, false);
    update();
    m_dialog.ShowLookCaption();
    m_dialog.SetInputEnabled(true);
}
