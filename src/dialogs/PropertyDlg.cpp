/*
 * Runs the life of a modeless properties dialog. OnInitDialog fills the controls, places the
 * window and makes the pane; later a timer restarted by SchedulePreview, a posted message or a
 * click renders the preview. Closing goes through done, which tears the window down and then lets
 * the object delete itself. m_bWindowDestroyed keeps the teardown to one run and stops a timer
 * from starting after it.
 */
#include "dialogs/PropertyDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "dialogs/DialogPosition.h"
#include "dialogs/PreviewWnd.h"
#include "dialogs/SpinButton.h"
#include "dialogs/SpinField.h"
#include "shell/AppSettings.h"
#include "shell/UserPrompts.h"

namespace {

constexpr int kPreviewFrameId = 1046;

}  // namespace

void PostPreviewMessage(QObject* dialog, int message)
{
    // The event queue takes ownership of the event, and the dialog handles it later, from the
    // event loop.
    QCoreApplication::postEvent(dialog, new QEvent(PreviewEventType(message)));
}

CPropertyDlg::CPropertyDlg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setModal(false);
    setFont(QFont("Arial", 8));
    m_timer.setSingleShot(true);
    // A coarse timer may fire 5 % early: the preview comes a full delay after the last change.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CPropertyDlg::OnTimer);
}

CPropertyDlg::~CPropertyDlg()
{
    // Saving the position and deleting the pane need the QDialog base, which is still whole at
    // this point.
    DestroyWindow();
}

void CPropertyDlg::OnInitDialog()
{
    UpdateData(false);
    // The size must be settled first, since PlaceBeside works from it.
    adjustSize();
    if (QWidget* main = parentWidget()) {
        QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(PlaceBeside(main->frameGeometry(), size(), screen->availableGeometry()));
    }
    RestoreDialogPosition(*this);
    CreatePreview();
    // SchedulePreview uses this copy, so a later change of the setting does not reach a dialog
    // already open.
    m_nPreviewDelay = g_appSettings.previewDelay;
}

QPoint CPropertyDlg::PlaceBeside(const QRect& main, QSize size, const QRect& screen)
{
    // With main at x 100, 800 wide, a dialog 300 wide and a screen from 0 to 1280, x is min(910,
    // 970) = 910; a main window 900 wide gives min(1010, 970) = 970.
    int x = std::min(main.x() + main.width() + 10, screen.x() + screen.width() - size.width() - 10);
    int y = std::min(main.y() + 100, screen.y() + screen.height() - size.height() - 10);
    return QPoint(x, y);
}

void CPropertyDlg::DestroyWindow()
{
    if (m_bWindowDestroyed)
        return;
    m_bWindowDestroyed = true;
    SaveDialogPosition(*this);
    delete m_pPreview;
    m_pPreview = nullptr;
    if (m_bTimerRunning) {
        m_timer.stop();
        m_bTimerRunning = false;
    }
}

void CPropertyDlg::done(int result)
{
    if (m_bWindowDestroyed)
        return;
    DestroyWindow();
    QDialog::done(result);
    OnWindowGone();
    // Deletion waits for the event loop, because callers further up the stack may still be using
    // the dialog.
    deleteLater();
}

void CPropertyDlg::CreatePreview()
{
    m_pPreview = new CPreviewWnd(this, QSize(0, 0));
    m_pPreview->InitBuffer();
}

void CPropertyDlg::InstallPreview(QWidget*& frame, CPreviewWnd* pane)
{
    // replaceWidget hands back the frame's layout item, which the caller must delete; a null
    // result does no harm.
    if (layout())
        delete layout()->replaceWidget(frame, pane);
    AddControl(kPreviewFrameId, pane);
    delete frame;
    frame = nullptr;
    m_pPreview = pane;
    m_pPreview->InitBuffer();
    m_pPreview->show();
}

void CPropertyDlg::SchedulePreview()
{
    if (m_nPreviewDelay <= 0 || m_bWindowDestroyed)
        return;
    // Starting a running timer restarts it: with a delay of 2, changes at 0 and 1.5 seconds give
    // one preview at 3.5.
    m_timer.start(m_nPreviewDelay * 1000);
    m_bTimerRunning = true;
}

void CPropertyDlg::OnTimer()
{
    m_bTimerRunning = false;
    if (m_pPreview)
        m_pPreview->UpdatePreview();
}

bool CPropertyDlg::event(QEvent* event)
{
    if (event->type() == PreviewEventType(WM_PREVIEW_NOW)) {
        if (m_nPreviewDelay > 0 && m_pPreview)
            m_pPreview->UpdatePreview();
        return true;
    }
    if (event->type() == PreviewEventType(WM_PREVIEW_LATER)) {
        SchedulePreview();
        return true;
    }
    return QDialog::event(event);
}

// The layout settles the size only now; the remembered place was pulled
// onto the screens with the size the dialog had then.
void CPropertyDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    KeepOnScreens(*this);
}

void CPropertyDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A push button with the focus is the default button, as on the platform.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CPropertyDlg::mousePressEvent(QMouseEvent* event)
{
    const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (button && m_pPreview && m_pPreview->geometry().contains(event->position().toPoint())) {
        QPointer<CPropertyDlg> alive(this);
        m_pPreview->UpdatePreview();
        if (!alive)
            return;
    }
    QDialog::mousePressEvent(event);
}
