/*
 * Builds the main window around the view and keeps its title, actions and panes in step with the
 * document, the view and the clipboard. Their signals lead to UpdateCommands, which reads the
 * whole state afresh instead of tracking what changed. A fit requested before the window is
 * visible waits in m_pendingFit until showEvent has it carried out.
 */
#include "app/MainFrame.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "app/HelpPages.h"
#include "app/HelpWindow.h"
#include "app/RecentFileList.h"
#include "document/VastariaDoc.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"
#include "shell/UserPrompts.h"
#include "shell/WindowClosing.h"
#include "view/VastariaView.h"

CMainFrame::CMainFrame(CVastariaDoc& doc, CRecentFileList& recentFiles)
    : m_doc(doc), m_recentFiles(recentFiles), m_pView(new CVastariaView(doc, this))
{
    setCentralWidget(m_pView);
    m_bCreated = m_pView->OnCreate();
    CreateActions();
    CreateHistoryPanel();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    m_pView->SetContextMenu(m_pContextMenu);
    setAcceptDrops(true);
    m_doc.SetWindow(this);
    connect(m_pView, &CVastariaView::StatusChanged, this, &CMainFrame::UpdateStatusPanes);
    connect(m_pView, &CVastariaView::FitRequested, this, &CMainFrame::ResizeParentToFit);
    connect(m_pView, &CVastariaView::StatusMessage, this, &CMainFrame::ShowStatusMessage);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateCommands);
    connect(&m_doc, &CVastariaDoc::StateChanged, this, &CMainFrame::UpdateCommands);
    connect(&m_doc, &CVastariaDoc::PathNameSet, this, [this](const QString& path) {
        m_recentFiles.Add(path);
        FillRecentFiles();
    });
    resize(660, 560);
    // This comes last because it uses entries of m_actions, and QMap gives a null pointer for an
    // id that has no action yet.
    UpdateCommands();
}

void CMainFrame::UpdateCommands()
{
    // Qt shows "[*]" as an asterisk while the window is marked modified and as nothing otherwise,
    // so the title must keep this placeholder.
    setWindowTitle(m_doc.Title() + "[*] - Vastaria");
    setWindowModified(m_doc.IsModified());
    // The menus name the step that Undo or Redo would take: "&Undo Nebula".
    const std::string undo = m_doc.UndoName(), redo = m_doc.RedoName();
    m_actions[ID_EDIT_UNDO]->setText(undo.empty() ? QString("&Undo") : "&Undo " + QString::fromStdString(undo));
    m_actions[ID_EDIT_REDO]->setText(redo.empty() ? QString("&Redo") : "&Redo " + QString::fromStdString(redo));
    m_actions[ID_EDIT_UNDO]->setEnabled(m_doc.CanUndo());
    m_actions[ID_EDIT_REDO]->setEnabled(m_doc.CanRedo());
    m_actions[ID_EDIT_PASTE]->setEnabled(m_pView->CanPaste());
    UpdateStatusPanes();
}

void CMainFrame::SetCommandsEnabled(bool enabled)
{
    // Only the bars are switched, not the actions, so each action still has the state
    // UpdateCommands gave it when the bars come back.
    menuBar()->setEnabled(enabled);
    m_pToolBar->setEnabled(enabled);
}

void CMainFrame::FocusView()
{
    m_pView->setFocus();
}

void CMainFrame::ResizeParentToFit(QSize size)
{
    if (!isVisible()) {
        m_pendingFit = size;
        return;
    }
    // Cleared so that a call queued by showEvent does not apply an old fit over this one.
    m_pendingFit = QSize();
    int frame = 2 * m_pView->frameWidth();
    // The window grows by what the view lacks. With a window of 660 x 560, a view of 660 x 480, a
    // frame of 1 and a picture of 800 x 600, wanted is 802 x 682.
    QSize wanted = this->size() + size + QSize(frame, frame) - m_pView->size();
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(wanted);
        return;
    }
    // The window with its frame stays inside the screen's free area; what
    // does not fit is left to the scroll bars, and room is made for a bar
    // that one side's cut brings, so that the other side need not scroll too.
    QRect available = screen->availableGeometry();
    QSize decoration = frameGeometry().size() - this->size();
    QSize room = available.size() - decoration;
    int bar = m_pView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pView);
    // The width is tested second so that it counts the bar just added. With a room of 1000 x 700,
    // a bar of 16 and 990 x 900 wanted, the width becomes 1006, which is now too wide, so the
    // height becomes 916; the cut then gives 1000 x 700.
    if (wanted.height() > room.height())
        wanted.rwidth() += bar;
    if (wanted.width() > room.width())
        wanted.rheight() += bar;
    wanted = wanted.boundedTo(room);
    resize(wanted);
    MoveInside(available, wanted + decoration);
}

void CMainFrame::MoveInside(const QRect& area, QSize outline)
{
    // Where the window cannot fit at all, its top left corner (the title
    // bar and the menus) stays in the area.
    QPoint corner = frameGeometry().topLeft();
    // QRect's right() is left + width - 1, hence the + 1. In an area 1920 wide from 0, an outline
    // of 800 at 1500 moves to 1120. One of 2000 would give -80, and the outer max makes that 0.
    QPoint inside(std::max(area.left(), std::min(corner.x(), area.right() + 1 - outline.width())),
                  std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - outline.height())));
    if (inside != corner)
        move(inside);
}

void CMainFrame::OnHelpContents()
{
    CHelpPages::Outcome outcome = CHelpPages::Open(m_helpFolders, OpenWithDesktop);
    if (!outcome.opened.isEmpty())
        return;
    if (!outcome.html.isEmpty()) {  // no browser took it
        if (!m_pHelpWindow)
            m_pHelpWindow = new CHelpWindow(this);
        m_pHelpWindow->ShowPage(outcome.html);
        return;
    }
    QStringList places;
    for (const QString& folder : m_helpFolders)
        places.append(QDir::toNativeSeparators(folder));
    // No HTML page exists at this point, so a page in found can only be a readme.rtf that the
    // desktop did not open.
    QString text = outcome.found.isEmpty()
                       ? QString("No help was found. Vastaria looked for vastariahelp.htm and readme.rtf in:\n%1")
                             .arg(places.join('\n'))
                       : QString("The help page %1 could not be opened.").arg(QDir::toNativeSeparators(outcome.found));
    ShowMessageBox(this, text, PromptButtons::kOk, PromptIcon::kExclamation);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The bars take their final heights once shown; fit after that.
    if (m_pendingFit.isValid())
        QTimer::singleShot(0, this, [this] {
            // Tested again because another fit may have run, and cleared the request, before this
            // queued call.
            if (m_pendingFit.isValid())
                ResizeParentToFit(m_pendingFit);
        });
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    MarkWindowClosing(*this, true);
    if (m_doc.SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Only the first URL counts, here and in dropEvent; value(0) gives an empty one when the list
    // is empty.
    if ((data->hasUrls() && data->urls().value(0).isLocalFile()) || data->hasImage())
        event->acceptProposedAction();
}

// A dropped file opens; a picture without a file behind it (a browser's
// image) is pasted.
void CMainFrame::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // The path is empty for a URL that is not a local file, so a web picture dragged with its
    // address goes on to be pasted.
    QString path = data->hasUrls() ? data->urls().value(0).toLocalFile() : QString();
    if (path.isEmpty() && !data->hasImage())
        return;
    event->acceptProposedAction();
    activateWindow();
    if (!path.isEmpty())
        m_doc.OpenDocumentFile(path);
    else
        m_pView->PasteMimeData(data);
}
