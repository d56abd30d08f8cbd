#pragma once

#include <QMainWindow>
#include <QMap>

class CHelpWindow;
class CHistoryPanel;
class CRecentFileList;
class CVastariaDoc;
class CVastariaView;
class QLabel;
class QMenu;
class QToolBar;

// The main window: menus, accelerators, the toolbar, and a status bar with
// the message pane and four panes (mouse position, drag rectangle, picture
// size, zoom). The view is its central widget.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CVastariaDoc& doc, CRecentFileList& recentFiles);

    CVastariaView* View() const { return m_pView; }
    // False when the view could not be made; the program does not start then.
    bool IsCreated() const { return m_bCreated; }
    // The action of a command id, or null.
    QAction* Action(int commandId) const { return m_actions.value(commandId); }
    QToolBar* ToolBar() const { return m_pToolBar; }
    CHistoryPanel* HistoryPanel() const { return m_pHistoryPanel; }
    QMenu* ContextMenu() const { return m_pContextMenu; }
    // The File menu's entry for the index-th recent file (0 the newest).
    QAction* RecentFileAction(int index) const { return m_recentActions.value(index); }
    // Pane 0 is the message pane; 1 mouse position, 2 drag rectangle (shown
    // only during a drag), 3 size, 4 zoom.
    QLabel* Pane(int index) const { return m_panes[index]; }
    QWidget* MessagePane() const;
    // The text of the message pane: a menu's or the toolbar's prompt, or a
    // hint such as the paste's; empty while the pane says "Ready".
    QString StatusMessage() const;

    // The folders Help Contents searches for its pages, in order.
    void SetHelpFolders(const QStringList& folders) { m_helpFolders = folders; }
    void ShowStatusMessage(const QString& text);
    // Opens the help page in the desktop's browser, else in a window of the
    // editor's own; says so when neither can show it.
    void OnHelpContents();
    CHelpWindow* HelpWindow() const { return m_pHelpWindow; }
    // Menus, toolbar and accelerators on or off for the length of a render.
    void SetCommandsEnabled(bool enabled);
    void FocusView();
    // Resizes the window so that the view shows a client area of size, as
    // far as the screen's free area allows, and keeps the window on it.
    void ResizeParentToFit(QSize size);

public slots:
    void UpdateStatusPanes();
    void UpdateCommands();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* AddAction(int commandId, const QString& text, const QString& prompt);
    void CreateActions();
    void CreateToolActions();
    // The View menu's zoom commands, their keys, and their state at the limits.
    void CreateZoomActions();
    void AddZoomItems(QMenu* menu);
    void OnZoomChanged(double zoom);
    void CreateMenus();
    void CreateToolBar();
    // The History panel, docked on the right and hidden until View > History.
    void CreateHistoryPanel();
    // Widens the window by the docked panel, as far as the screen's free
    // area allows, so that the panel takes no room from the picture.
    void MakeRoomForHistoryPanel();
    void CreateStatusBar();
    void FitMessagePane();
    void AddToolItems(QMenu* menu);
    void FillRecentFiles();
    // Moves the window, whose outline (frame included) has the size given,
    // as little as it takes to lie inside area (screen coordinates).
    void MoveInside(const QRect& area, QSize outline);

    CVastariaDoc& m_doc;
    CRecentFileList& m_recentFiles;
    CVastariaView* m_pView;
    bool m_bCreated;
    QMap<int, QAction*> m_actions;
    QToolBar* m_pToolBar = nullptr;
    CHistoryPanel* m_pHistoryPanel = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pContextMenu = nullptr;
    QList<QAction*> m_recentActions;
    QLabel* m_panes[5] = {};
    QString m_strMessage;  // the message pane's text; empty: "Ready"
    QStringList m_helpFolders;
    CHelpWindow* m_pHelpWindow = nullptr;  // made when a browser first failed to show the help
    QSize m_pendingFit;  // a fit asked for before the window was laid out
};
