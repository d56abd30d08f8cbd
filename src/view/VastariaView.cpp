/*
 * Keeps the current tool, selection, zoom and scroll ranges in step with the document and the open
 * properties dialog. Choosing a tool first falls back to Select, closing the old dialog, and then
 * opens the new one. Document signals lead to OnUpdate for a new picture or to the repaint of one
 * image rectangle. Image rectangles become client areas through Mapping(), which is built from the
 * zoom and scroll bars at each call. OnCreate has to run before a tool can be chosen, because
 * SelectTool ignores a tool without a prototype.
 */
#include "view/VastariaView.h"

#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <utility>

#include "document/VastariaDoc.h"
#include "planets/LightSource.h"
#include "res/ToolCursors.h"
#include "shell/EventLog.h"
#include "shell/UserPrompts.h"
#include "view/ToolDialogs.h"
#include "view/ToolTable.h"

CVastariaView::CVastariaView(CVastariaDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events must arrive with no button held, or the mouse position would be known only
    // during drags.
    viewport()->setMouseTracking(true);
    // Qt no longer erases the background before a paint, so painting has to cover every pixel it
    // is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_doc, &CVastariaDoc::UpdateAllViews, this, &CVastariaView::OnUpdate);
    connect(&m_doc, &CVastariaDoc::StepsRemade, this, &CVastariaView::InvalidateImageRect);
}

CVastariaView::~CVastariaView()
{
    blockSignals(true);  // the main window is already half gone
    CloseToolDialog();
    g_lightList.clear();
    // Has to happen in this body: m_tools is destroyed right after it.
    SaveToolDefaults();
}

bool CVastariaView::OnCreate()
{
    for (int i = 0; i < kToolCount; ++i) {
        m_tools[i] = CreateToolElement(i);
        if (m_tools[i])
            m_tools[i]->LoadDefaults();
    }
    if (!CreateSunLight(g_lightList)) {
        ShowMessageBox(this, "The file 'lights.txt' could not be opened.  You need to reinstall.",
                       PromptButtons::kOk, PromptIcon::kExclamation);
        return false;
    }
    return true;
}

void CVastariaView::SaveToolDefaults()
{
    for (auto& tool : m_tools)
        if (tool)
            tool->SaveDefaults();
}

CDesignElement* CVastariaView::Tool(int tool) const
{
    return tool >= 0 && tool < kToolCount ? m_tools[tool].get() : nullptr;
}

void CVastariaView::SelectTool(int tool, bool force)
{
    // With force, choosing the current tool again closes its dialog, opens a new one and sets the
    // cursor anew.
    if (!Tool(tool) || (!force && tool == m_nCurrentTool))
        return;
    // This passes through Select, so going from Star to Moon emits ToolChanged twice, first for
    // Select and then for Moon. The new tool must therefore be stored after this call.
    CloseToolDialog();
    m_nCurrentTool = tool;
    m_toolCursor = ToolCursor(ToolInfo(tool).commandId);
    viewport()->setCursor(*m_toolCursor);
    CEventLog::Write("tool " + std::to_string(tool));
    g_pToolDialog = OpenPropertiesDialog(tool, *m_tools[tool], window());
    emit ToolChanged(tool);
}

void CVastariaView::CloseToolDialog()
{
    // Taken out first: the dialog's going clears g_pToolDialog itself.
    delete std::exchange(g_pToolDialog, nullptr);
    // Needed for a tool without a dialog. If the dialog's handler has already reset the tool, no
    // second ToolChanged goes out.
    ResetToSelectTool();
}

void CVastariaView::ResetToSelectTool()
{
    bool changed = m_nCurrentTool != kToolSelect;
    m_nCurrentTool = kToolSelect;
    // Until SelectTool has set a first cursor, the viewport keeps its default one.
    if (m_toolCursor) {
        m_toolCursor = ToolCursor(ToolInfo(kToolSelect).commandId);
        viewport()->setCursor(*m_toolCursor);
    }
    if (changed) {
        CEventLog::Write("tool " + std::to_string(kToolSelect));
        emit ToolChanged(kToolSelect);
    }
}

CPixelRect CVastariaView::GetEditRect() const
{
    return m_selection.IsEmpty() ? m_doc.ImageRect() : m_selection;
}

void CVastariaView::SetSelection(const CPixelRect& rect)
{
    CPixelRect old = m_selection;
    m_selection = rect;
    // The old frame has to be repainted to vanish and the new one to appear; an empty rectangle
    // means no selection and has no frame.
    for (CPixelRect frame : {old, rect}) {
        if (frame.IsEmpty())
            continue;
        frame.Inflate(1, 1);
        RepaintImageRect(frame);
    }
}

QPoint CVastariaView::ScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

CViewMapping CVastariaView::Mapping() const
{
    return CViewMapping(m_dZoom, ScrollPosition());
}

CPixelPoint CVastariaView::ClientToImage(QPoint client) const
{
    return Mapping().ClientToImage(client);
}

void CVastariaView::InvalidateImageRect(const CPixelRect& rect)
{
    m_reduced.Invalidate(rect);
    RepaintImageRect(rect);
}

void CVastariaView::RepaintImageRect(const CPixelRect& rect)
{
    if (rect.IsEmpty())
        return;
    QRect client = Mapping().ImageToClient(rect);
    // Reduced, a client pixel averages picture pixels on both sides of its
    // edge: the neighbours of a change show it too.
    if (m_dZoom < 1)
        client.adjust(-2, -2, 2, 2);
    viewport()->update(client);
}

QSize CVastariaView::ContentSize() const
{
    return Mapping().ContentSize(m_doc.Width(), m_doc.Height());
}

// The client area the picture gets once the scroll bars it needs are shown;
// deciding from the present viewport would keep scroll bars that only their
// own room makes necessary.
QSize CVastariaView::PageSize() const
{
    QSize room = maximumViewportSize(), content = ContentSize();
    int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Each bar takes room from the other direction, so both are tested again. With 16-pixel bars,
    // room 800x600 and content 790x700, the height needs a bar; that leaves 784 columns for 790,
    // so the other bar is needed too and the page is 784x584.
    bool across = content.width() > room.width(), down = content.height() > room.height();
    across = across || (down && content.width() > room.width() - bar);
    down = down || (across && content.height() > room.height() - bar);
    return room - QSize(down ? bar : 0, across ? bar : 0);
}

void CVastariaView::UpdateScrollBars()
{
    QSize page = PageSize(), content = ContentSize();
    // The whole picture scrolls into view, its last column and row included.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - page.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - page.height()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    // At least 1, since a page narrower than 10 pixels would otherwise give a step of 0.
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
}

void CVastariaView::OnUpdate()
{
    // A new picture starts at 1:1, and the window fits it at 1:1.
    m_reduced.Free();
    m_bMousePositionKnown = false;
    bool zoomed = m_dZoom != 1;
    m_dZoom = 1;
    // Must follow the zoom's reset, because the content size is computed from m_dZoom.
    UpdateScrollBars();
    viewport()->update();
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QSize available = screen ? screen->size() : QSize();
    int width = m_doc.Width(), height = m_doc.Height();
    // Without a screen, available is an invalid size of -1x-1, so the test fails and no fit is
    // requested.
    if (width > 400 && width < available.width() && height < available.height())
        emit FitRequested(QSize(width, height));
    if (zoomed)
        emit ZoomChanged(m_dZoom);
    emit StatusChanged();
}

void CVastariaView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CVastariaView::scrollContentsBy(int, int)
{
    // The outline is drawn in inverted colours: moving the pixels on screen
    // would carry it along, so the whole client area is drawn again.
    viewport()->update();
    // The recorded region is in viewport pixels and went stale with the scroll; the next outline
    // move would otherwise repaint the wrong place.
    RecordOutlineRegion();
}

void CVastariaView::RecordOutlineRegion()
{
    // A drag has an outline only once both its start and its end point are stored.
    if (m_bDragging && m_dragPoints.size() > 1)
        m_outlineRegion = OutlineRegion(CPixelRect(m_dragPoints[0], m_dragPoints[1]));
    else if (m_bPasteMode)
        m_outlineRegion = PasteOutlineRegion();
}

void CVastariaView::OnEditUndo()
{
    RepaintChange(m_doc.Undo());
}

void CVastariaView::OnEditRedo()
{
    RepaintChange(m_doc.Redo());
}

void CVastariaView::RepaintChange(const CPixelRect& changed)
{
    m_reduced.Invalidate(changed);
    // The whole client area is drawn again, though only the changed rectangle is invalidated in
    // the reduced copy.
    viewport()->update();
}
