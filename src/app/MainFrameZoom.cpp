// The View menu's zoom commands.
#include <QAction>
#include <QMenu>

#include "app/MainFrame.h"
#include "shell/CommandIds.h"
#include "view/VastariaView.h"
#include "view/ViewMapping.h"

// Called at the end of CreateActions. Each row carries its keys and view method together, so one
// loop can register and connect all four commands.
void CMainFrame::CreateZoomActions()
{
    const struct {
        int id;
        const char* text;
        const char* prompt;
        // Ctrl+= stands beside Ctrl++ because on many keyboards plus is the shifted equals key.
        QList<QKeySequence> keys;
        void (CVastariaView::*command)();
    } zooms[] = {
        {ID_VIEW_ZOOM_IN, "Zoom &In", "Show the picture twice as large\nZoom In",
         {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, &CVastariaView::ZoomIn},
        {ID_VIEW_ZOOM_OUT, "Zoom &Out", "Show the picture half as large\nZoom Out", {Qt::CTRL | Qt::Key_Minus},
         &CVastariaView::ZoomOut},
        {ID_VIEW_ZOOM_ACTUAL, "&Actual Size", "Show the picture at 1:1, one screen pixel for each pixel\nActual Size",
         {Qt::CTRL | Qt::Key_0}, &CVastariaView::ZoomActualSize},
        {ID_VIEW_ZOOM_FIT, "&Fit in Window", "Show the whole picture as large as the window allows\nFit in Window",
         {Qt::CTRL | Qt::SHIFT | Qt::Key_J}, &CVastariaView::ZoomToFit},  // as in GIMP; Ctrl+0 is Actual Size
    };
    for (const auto& zoom : zooms) {
        QAction* action = AddAction(zoom.id, zoom.text, zoom.prompt);
        action->setShortcuts(zoom.keys);
        connect(action, &QAction::triggered, m_pView, zoom.command);
    }
    connect(m_pView, &CVastariaView::ZoomChanged, this, &CMainFrame::OnZoomChanged);
}

// Begins with a separator, as it adds to a View menu that already has entries.
void CMainFrame::AddZoomItems(QMenu* menu)
{
    menu->addSeparator();
    for (int id : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_FIT})
        menu->addAction(Action(id));
}

// Greys out the command that would pass a limit, which also stops its shortcut. Exactly at
// kMaxZoom only Zoom Out is left; anywhere between the limits both work. Until the first
// ZoomChanged both stay enabled, the default of a new action.
void CMainFrame::OnZoomChanged(double zoom)
{
    Action(ID_VIEW_ZOOM_IN)->setEnabled(zoom < CViewMapping::kMaxZoom);
    Action(ID_VIEW_ZOOM_OUT)->setEnabled(zoom > CViewMapping::kMinZoom);
    UpdateStatusPanes();  // the view's StatusChanged may have come first
}
