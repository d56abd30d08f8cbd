#include "app/StatusBarRenderHost.h"

#include <QApplication>
#include <QDateTime>
#include <ctime>
#include <QKeyEvent>
#include <QProgressBar>
#include <QStatusBar>

#include "app/MainFrame.h"
#include "shell/UserPrompts.h"

namespace {

// A clock read once per star must cost next to nothing; the coarse clock
// (a few milliseconds' resolution) is good enough for a 10 ms rhythm.
std::int64_t CoarseMilliseconds()
{
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#else
    return QDateTime::currentMSecsSinceEpoch();
#endif
}

}  // namespace

CStatusBarRenderHost::CStatusBarRenderHost(CMainFrame& frame) : m_pFrame(&frame) {}

CStatusBarRenderHost::~CStatusBarRenderHost()
{
    if (m_bRendering)
        EndProgress(true);
}

bool CStatusBarRenderHost::ShowProgress()
{
    if (!m_pFrame || m_bRendering)
        return false;
    QStatusBar* bar = m_pFrame->statusBar();
    m_pFrame->ShowStatusMessage(QString());
    m_pBar = new QProgressBar(bar);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pBar->setGeometry(m_pFrame->MessagePane()->geometry());
    m_pBar->show();
    m_pBar->raise();
    m_bRendering = true;
    m_pFrame->SetCommandsEnabled(false);
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_nLastPumpMs = -1;
    return true;
}

void CStatusBarRenderHost::SetProgress(int percent)
{
    if (m_pBar)
        m_pBar->setValue(percent);
}

void CStatusBarRenderHost::EndProgress(bool barShown)
{
    if (!barShown || !m_bRendering)
        return;
    delete m_pBar;
    m_bRendering = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    if (m_pFrame) {
        m_pFrame->SetCommandsEnabled(true);
        m_pFrame->statusBar()->update();
        m_pFrame->activateWindow();
        m_pFrame->FocusView();
    }
}

void CStatusBarRenderHost::PumpWaitingMessages()
{
    std::int64_t now = CoarseMilliseconds();
    if (m_nLastPumpMs >= 0 && now - m_nLastPumpMs < 10)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_nLastPumpMs = CoarseMilliseconds();
}

void CStatusBarRenderHost::ShowMessage(const std::string& text)
{
    // A message during a render must take the user's answer; the box is
    // modal, so the main window stays closed to input meanwhile.
    bool holding = m_bRendering;
    if (holding)
        qApp->removeEventFilter(this);
    ShowMessageBox(m_pFrame, QString::fromStdString(text), PromptButtons::kOk, PromptIcon::kExclamation);
    if (holding)
        qApp->installEventFilter(this);
}

bool CStatusBarRenderHost::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            g_bCancelRender = true;
        return true;
    case QEvent::ShortcutOverride:
        event->accept();  // taken as a plain key, which is then held back: no shortcut fires
        return true;
    case QEvent::MouseButtonRelease:
        // The window itself must see a release, or it keeps sending the
        // mouse to the widget that had the press (a star field click comes
        // up during its render); the widget's own copy is held back.
        return watched->isWidgetType();
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        if (watched == m_pFrame) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}
