// The main window's commands: actions, menus, accelerators and the toolbar.
#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "app/MainFrame.h"
#include "app/RecentFileList.h"
#include "dialogs/AboutDlg.h"
#include "document/VastariaDoc.h"
#include "res/ToolbarIcons.h"
#include "shell/CommandIds.h"
#include "shell/UserPrompts.h"
#include "view/HistoryPanel.h"
#include "view/ToolTable.h"
#include "view/VastariaView.h"

namespace {

// One row of the table from which CreateActions makes the commands that need no special handling
// at creation; the strings are literals, so nothing here owns memory.
struct CCommandText {
    int id;
    const char* text;
    const char* prompt;  // status-bar prompt, then after '\n' the tooltip
};

// A row only gives a command its texts; its shortcut and its connection are set by id in
// CreateActions, so a new row needs a connect there as well. The '&' marks the menu mnemonic.
// "Changes Options" has no '\n', so AddAction uses that one text for both the status bar and the
// tooltip.
const CCommandText kCommands[] = {
    {ID_FILE_NEW, "&New", "Create a new picture\nNew"},
    {ID_FILE_OPEN, "&Open...", "Open an existing picture\nOpen"},
    {ID_FILE_SAVE, "&Save", "Save the picture\nSave"},
    {ID_FILE_SAVE_AS, "Save &As...", "Save the picture with a new name\nSave As"},
    {ID_FILE_SAVE_PROJECT, "Save &Project...",
     "Save the picture with its history as a project, to open again and undo step by step\nSave Project"},
    {ID_FILE_SAVE_PROJECT_AS, "Save Pro&ject As...", "Save the project with a new name\nSave Project As"},
    {ID_FILE_EXPORT_RECIPE, "Export &Recipe...",
     "Save the placements as a command file for vastaria-render\nExport Recipe"},
    {ID_FILE_EXPORT_AT_SIZE, "Export at Si&ze...",
     "Make the design again at a larger size, as for print, and save it as a picture\nExport at Size"},
    {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save the picture\nExit"},
    {ID_EDIT_UNDO, "&Undo", "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "&Redo", "Redo the previously undone action\nRedo"},
    {ID_EDIT_CUT, "Cu&t", "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "&Copy", "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "&Paste", "Insert Clipboard contents into the current image\nPaste"},
    {ID_PASTE_FILE, "Paste File...", "Select a file to be placed into the current image\nPaste File"},
    {ID_EDIT_CLEAR, "C&lear", "Clear the selected area of the current image\nClear"},
    {ID_OPTIONS, "&Options...", "Changes Options"},
    {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle Toolbar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle Status Bar"},
    {ID_HELP_CONTENTS, "&Contents...", "Open the help\nHelp"},
    {ID_APP_ABOUT, "&About Vastaria...", "Display program information and version\nAbout"},
};

// Names the element type, so that combinations such as Qt::CTRL | Qt::Key_Z convert to
// QKeySequence inside the braces.
QList<QKeySequence> Keys(std::initializer_list<QKeySequence> keys)
{
    return QList<QKeySequence>(keys);
}

// The platform's keys for a standard command, or usual where it has none
// (Save As has none on plain X11, Quit none where Windows' keys rule).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey command, QKeySequence usual)
{
    // A platform may bind several keys to one command, and all of them are kept; usual comes in
    // only when the list is empty, not in addition to it.
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    return keys.isEmpty() ? QList<QKeySequence>{usual} : keys;
}

}  // namespace

// Makes an action owned by the window and files it in m_actions under its id, which is how the
// menus, the toolbar and the state updates find it later. The tool and zoom commands come through
// here too, so every command made this way gets its texts, icon and data alike.
QAction* CMainFrame::AddAction(int commandId, const QString& text, const QString& prompt)
{
    auto* action = new QAction(text, this);
    // "Create a new picture\nNew" gives the status "Create a new picture" and the tip "New".
    // Without a '\n' the second section is empty, and the tooltip falls back to the status text.
    QString status = prompt.section('\n', 0, 0), tip = prompt.section('\n', 1, 1);
    // Qt sends this text as a StatusTip event when the pointer is on the menu entry or button, and
    // CMainFrame::event puts it in the message pane.
    action->setStatusTip(status);
    action->setToolTip(tip.isEmpty() ? status : tip);
    action->setIcon(CommandIcon(commandId));
    action->setData(commandId);
    addAction(action);  // accelerators work wherever the focus is in the window
    m_actions.insert(commandId, action);
    return action;
}

// Makes the actions first, then looks them up by id to add keys and connections. The view must
// exist already, since it is the receiver of many connections and CreateToolActions asks it for
// its tools. The menus and the toolbar are filled from these actions and so must come later.
void CMainFrame::CreateActions()
{
    for (const CCommandText& c : kCommands)
        AddAction(c.id, c.text, c.prompt);
    Action(ID_FILE_NEW)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Action(ID_FILE_OPEN)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Action(ID_FILE_SAVE)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Action(ID_FILE_SAVE_AS)->setShortcuts(StandardKeys(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Action(ID_FILE_SAVE_PROJECT)->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    Action(ID_APP_EXIT)->setShortcuts(StandardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    Action(ID_HELP_CONTENTS)->setShortcuts(StandardKeys(QKeySequence::HelpContents, Qt::Key_F1));
    // The first key of a list is the primary one, which the menu shows beside the entry; the
    // others work just the same.
    Action(ID_EDIT_UNDO)->setShortcuts(Keys({Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace}));
    Action(ID_EDIT_REDO)->setShortcuts(Keys({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}));
    Action(ID_EDIT_CUT)->setShortcuts(Keys({Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}));
    Action(ID_EDIT_COPY)->setShortcuts(Keys({Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}));
    Action(ID_EDIT_PASTE)->setShortcuts(Keys({Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}));

    // m_doc is the context object of these connections, so they end with the document. The lambdas
    // also drop the checked flag that triggered carries.
    connect(Action(ID_FILE_NEW), &QAction::triggered, &m_doc, [this] { m_doc.FileNew(); });
    connect(Action(ID_FILE_OPEN), &QAction::triggered, &m_doc, [this] { m_doc.FileOpen(); });
    connect(Action(ID_FILE_SAVE), &QAction::triggered, &m_doc, [this] { m_doc.OnFileSave(); });
    connect(Action(ID_FILE_SAVE_AS), &QAction::triggered, &m_doc, [this] { m_doc.OnFileSaveAs(); });
    connect(Action(ID_FILE_SAVE_PROJECT), &QAction::triggered, &m_doc, [this] { m_doc.OnSaveProject(); });
    connect(Action(ID_FILE_SAVE_PROJECT_AS), &QAction::triggered, &m_doc, [this] { m_doc.OnSaveProjectAs(); });
    connect(Action(ID_FILE_EXPORT_RECIPE), &QAction::triggered, &m_doc, [this] { m_doc.OnExportRecipe(); });
    connect(Action(ID_FILE_EXPORT_AT_SIZE), &QAction::triggered, &m_doc, [this] { m_doc.OnExportAtSize(); });
    // Goes through close() rather than quitting directly, so that the window gets the same close
    // event as from its title bar and can still refuse it.
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    connect(Action(ID_EDIT_UNDO), &QAction::triggered, m_pView, &CVastariaView::OnEditUndo);
    connect(Action(ID_EDIT_REDO), &QAction::triggered, m_pView, &CVastariaView::OnEditRedo);
    connect(Action(ID_EDIT_CUT), &QAction::triggered, m_pView, &CVastariaView::OnEditCut);
    connect(Action(ID_EDIT_COPY), &QAction::triggered, m_pView, &CVastariaView::OnEditCopy);
    connect(Action(ID_EDIT_PASTE), &QAction::triggered, m_pView, &CVastariaView::OnEditPaste);
    connect(Action(ID_PASTE_FILE), &QAction::triggered, m_pView, &CVastariaView::OnPasteFile);
    connect(Action(ID_EDIT_CLEAR), &QAction::triggered, m_pView, &CVastariaView::OnEditClear);
    connect(Action(ID_OPTIONS), &QAction::triggered, m_pView, &CVastariaView::OnOptions);
    connect(Action(ID_HELP_CONTENTS), &QAction::triggered, this, &CMainFrame::OnHelpContents);
    connect(Action(ID_APP_ABOUT), &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });
    // Both bars count as shown at the start. The check marks are set before toggled is connected
    // to either bar, so setting them here does not touch the bars.
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        Action(id)->setCheckable(true);
        Action(id)->setChecked(true);
    }
    // toggled, unlike triggered, also fires when code changes the check mark, so the bar follows
    // the mark whoever sets it.
    connect(Action(ID_VIEW_STATUS_BAR), &QAction::toggled, statusBar(), &QWidget::setVisible);
    CreateToolActions();
    CreateZoomActions();
}

// Makes one checkable action for each tool and keeps the check mark and the view's current tool in
// step in both directions: a click selects the tool in the view, and ToolChanged moves the mark
// when the tool changes by another way.
void CMainFrame::CreateToolActions()
{
    // An action group is exclusive by default: checking one tool unchecks the one before it.
    auto* group = new QActionGroup(this);
    for (int tool = 0; tool < kToolCount; ++tool) {
        const CToolInfo& info = ToolInfo(tool);
        QAction* action = AddAction(info.commandId, info.menuText, info.prompt);
        action->setCheckable(true);
        // A tool for which the view holds no object keeps its entry, but greyed out.
        action->setEnabled(m_pView->Tool(tool) != nullptr);
        group->addAction(action);
        // This must be triggered and not toggled: the ToolChanged handler below checks the action
        // from code, and with toggled that would call SelectTool again. The tool number is
        // captured by value, as the loop variable is gone by the time of the click.
        connect(action, &QAction::triggered, m_pView, [this, tool] { m_pView->SelectTool(tool); });
    }
    // Marks the starting tool by hand, before any ToolChanged has come; this sets only the mark
    // and does not call SelectTool.
    Action(ID_TOOL_SELECT)->setChecked(true);
    connect(m_pView, &CVastariaView::ToolChanged, this,
            [this](int tool) { Action(ToolInfo(tool).commandId)->setChecked(true); });
}

// Serves both the Design menu and the context menu. They share the same QAction objects, so check
// marks and greyed entries agree in both without further work.
void CMainFrame::AddToolItems(QMenu* menu)
{
    for (int tool = 0; tool < kToolCount; ++tool) {
        // A separator goes before each of these two tools, which splits the list into three
        // groups; the grouping therefore depends on the order of the tool numbers.
        if (tool == kToolLensFlare || tool == kToolVenus)
            menu->addSeparator();
        menu->addAction(Action(ToolInfo(tool).commandId));
    }
}

// Needs CreateActions and CreateHistoryPanel to have run: the View menu takes the panel's toggle
// from m_actions, and the History menu takes its entries from the panel itself.
void CMainFrame::CreateMenus()
{
    m_pFileMenu = menuBar()->addMenu("&File");
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT_RECIPE,
                   ID_FILE_SAVE_PROJECT, ID_FILE_SAVE_PROJECT_AS, ID_FILE_EXPORT_AT_SIZE})
        m_pFileMenu->addAction(Action(id));
    m_pFileMenu->addSeparator();
    // The slots are made once and stay; FillRecentFiles only changes their text and visibility.
    // Each handler holds its slot number, not a path, and looks the path up when clicked, so it
    // follows the list as it changes.
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        QAction* recent = m_pFileMenu->addAction(QString());
        recent->setData(ID_FILE_MRU_FILE1 + i);
        connect(recent, &QAction::triggered, this, [this, i] {
            // value(i) gives an empty string for a slot past the end of the list. The path is a
            // copy, so it stays the same even if the list changes during the opening.
            QString path = m_recentFiles.Files().value(i);
            // A path is dropped only when opening fails and the file is gone. A file that still
            // exists but did not open keeps its place, so the user can try again.
            if (!path.isEmpty() && !m_doc.OpenDocumentFile(path) && !QFileInfo::exists(path))
                m_recentFiles.Remove(path);
        });
        m_recentActions.append(recent);
    }
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(Action(ID_APP_EXIT));
    // The list may change between two openings of the menu, so the slots are filled afresh each
    // time it is about to show.
    connect(m_pFileMenu, &QMenu::aboutToShow, this, &CMainFrame::FillRecentFiles);
    FillRecentFiles();

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction(Action(ID_EDIT_UNDO));
    edit->addAction(Action(ID_EDIT_REDO));
    edit->addSeparator();
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_PASTE_FILE})
        edit->addAction(Action(id));
    edit->addSeparator();
    edit->addAction(Action(ID_EDIT_CLEAR));
    edit->addSeparator();
    edit->addAction(Action(ID_OPTIONS));

    QMenu* view = menuBar()->addMenu("&View");
    view->addAction(Action(ID_VIEW_TOOLBAR));
    view->addAction(Action(ID_VIEW_STATUS_BAR));
    view->addAction(Action(ID_VIEW_HISTORY));
    AddZoomItems(view);

    // Apart from Edit, whose commands act on the selection: these act on
    // the step of the History panel's chosen row.
    menuBar()->addMenu("Hi&story")->addActions(m_pHistoryPanel->RowActions());

    AddToolItems(menuBar()->addMenu("&Design"));

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction(Action(ID_HELP_CONTENTS));
    help->addSeparator();
    help->addAction(Action(ID_APP_ABOUT));

    // The right-click menu reuses the same actions, so their enabled state needs no second update.
    // The window owns the menu.
    m_pContextMenu = new QMenu(this);
    m_pContextMenu->addAction(Action(ID_EDIT_UNDO));
    m_pContextMenu->addAction(Action(ID_EDIT_REDO));
    m_pContextMenu->addSeparator();
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        m_pContextMenu->addAction(Action(id));
    m_pContextMenu->addSeparator();
    m_pContextMenu->addAction(Action(ID_EDIT_CLEAR));
    m_pContextMenu->addSeparator();
    AddToolItems(m_pContextMenu);
}

// With two files, slots 0 and 1 read "&1 name" and "&2 name", the digit being the mnemonic, and
// the other two are hidden. With none, slot 0 stays as a greyed "Recent File", so the section is
// not empty.
void CMainFrame::FillRecentFiles()
{
    const QStringList& files = m_recentFiles.Files();
    for (int i = 0; i < m_recentActions.size(); ++i) {
        QAction* recent = m_recentActions[i];
        bool used = i < files.size();
        recent->setVisible(used || i == 0);
        recent->setEnabled(used);
        // The number is filled in before the name, so a "%1" within a file name is left as it
        // stands. The full path goes to the status bar, as the entry shows only the name.
        recent->setText(used ? QString("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()) : "Recent File");
        recent->setStatusTip(used ? files[i] : QString());
    }
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = addToolBar("Toolbar");
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name.
    m_pToolBar->setObjectName("Toolbar");
    m_pToolBar->setIconSize(QSize(16, 16));
    // A 0 stands for a separator; the ids are looked up in m_actions, so CreateActions must have
    // run.
    const int buttons[] = {ID_FILE_NEW,     ID_FILE_OPEN,     ID_FILE_SAVE,   0,
                           ID_EDIT_CUT,     ID_EDIT_COPY,     ID_EDIT_PASTE,  ID_EDIT_UNDO,
                           ID_EDIT_REDO,    ID_EDIT_CLEAR,    0,              ID_TOOL_SELECT, ID_TOOL_STARFIELD,
                           ID_TOOL_CLUSTER, ID_TOOL_NEBULA,   ID_TOOL_STAR,   ID_TOOL_GAS,
                           ID_TOOL_VORTEX,  0,                ID_TOOL_LENSFLARE, 0,
                           ID_TOOL_VENUS,   ID_TOOL_MOON,     ID_TOOL_EARTH};
    for (int id : buttons) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(Action(id));
    }
    // The menu entry and the bar drive each other, so hiding the bar by another way also clears
    // the mark. setChecked emits toggled only on a real change, which keeps the two from calling
    // each other without end.
    connect(Action(ID_VIEW_TOOLBAR), &QAction::toggled, m_pToolBar, &QWidget::setVisible);
    connect(m_pToolBar, &QToolBar::visibilityChanged, Action(ID_VIEW_TOOLBAR), &QAction::setChecked);
}

// Creates the panel docked at the right but hidden, and files its toggle action under
// ID_VIEW_HISTORY, so that CreateMenus finds it like any other command.
void CMainFrame::CreateHistoryPanel()
{
    m_pHistoryPanel = new CHistoryPanel(m_doc, *m_pView, this);
    addDockWidget(Qt::RightDockWidgetArea, m_pHistoryPanel);
    m_pHistoryPanel->hide();
    // The dock's own toggle, so that closing the panel by its title bar
    // unchecks the menu entry.
    QAction* toggle = m_pHistoryPanel->toggleViewAction();
    toggle->setText("&History");
    toggle->setStatusTip("Show or hide the steps that Undo and Redo go through");
    toggle->setToolTip("History");
    toggle->setData(ID_VIEW_HISTORY);
    // Inserted directly instead of through AddAction, because the dock has already made this
    // action and owns it.
    m_actions.insert(ID_VIEW_HISTORY, toggle);
    // triggered comes only from the user's choice; showing the panel from code leaves the window's
    // size alone.
    connect(toggle, &QAction::triggered, this, [this](bool shown) {
        if (shown)
            MakeRoomForHistoryPanel();
    });
}

// Widens the window by what the panel takes, so that the view keeps its width as far as the screen
// allows.
void CMainFrame::MakeRoomForHistoryPanel()
{
    QScreen* screen = this->screen();
    // A maximized or full-screen window has no room to grow, a floating panel takes none from the
    // view, and a window not yet shown has no dependable frame size.
    if (!screen || !isVisible() || isMaximized() || isFullScreen() || m_pHistoryPanel->isFloating())
        return;
    const int room = m_pHistoryPanel->sizeHint().width() +
                     style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    const QRect available = screen->availableGeometry();
    // resize() takes the size without the window frame, while the screen's area must hold the
    // frame too, so the difference is worked out here.
    const QSize decoration = frameGeometry().size() - size();
    // With 1920 pixels available, a frame 16 wide and 256 needed, a window of 1000 grows to 1256,
    // but one of 1800 only to 1904.
    const QSize wanted(std::min(width() + room, available.width() - decoration.width()), height());
    // A window already at the limit, or beyond it, is left as it is instead of being shrunk; the
    // panel then takes its room from the view.
    if (wanted.width() <= width())
        return;
    resize(wanted);
    // The wider window may reach past the screen's edge, so MoveInside is given the outer size,
    // frame included.
    MoveInside(available, wanted + decoration);
}
