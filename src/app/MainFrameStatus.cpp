// The main window's status bar: the message pane and the panes that follow
// the view.
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <cmath>

#include "app/MainFrame.h"
#include "document/VastariaDoc.h"
#include "view/VastariaView.h"

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_panes[0] = new QLabel;
    // The message pane takes what the other panes leave and elides what
    // does not fit there, so a long prompt never holds the window wide.
    m_panes[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_panes[0]->setContentsMargins(4, 0, 0, 0);  // where the status bar sets its own messages
    m_panes[0]->installEventFilter(this);
    bar->addWidget(m_panes[0], 1);
    // 50, 200 and 80 pixels, or wider where this font needs more for the
    // longest texts of five-digit numbers (pictures reach 16384 pixels, and
    // a drag may leave the picture on any side).
    const int widths[5] = {0, 50, 200, 80, 50};
    const char* widest[5] = {"", "-00000, -00000", "(-00000, -00000) - (-00000, -00000) = (00000, 00000)",
                             "00000x00000", "0000%"};
    for (int i = 1; i < 5; ++i) {
        m_panes[i] = new QLabel;
        m_panes[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        int needed = m_panes[i]->fontMetrics().horizontalAdvance(widest[i]) + 2 * m_panes[i]->frameWidth() + 6;
        m_panes[i]->setFixedWidth(std::max(widths[i], needed));
        bar->addPermanentWidget(m_panes[i]);
    }
    // The drag pane shows only during a drag: left standing it would take
    // from the prompts the room they need.
    m_panes[2]->hide();
    FitMessagePane();
}

QWidget* CMainFrame::MessagePane() const
{
    return m_panes[0];
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    m_strMessage = text;
    FitMessagePane();
}

QString CMainFrame::StatusMessage() const
{
    return m_strMessage;
}

// The size and zoom panes, which a prompt does not need, step aside for one
// that needs their room, the zoom pane first; the position pane stays, for
// the placing of a paste. What still does not fit is elided, and the pane's
// tooltip holds the whole text.
void CMainFrame::FitMessagePane()
{
    QLabel* pane = m_panes[0];
    QStatusBar* bar = statusBar();
    const QString text = m_strMessage.isEmpty() ? QString("Ready") : m_strMessage;
    const int spacing = bar->layout()->spacing();
    const int needed = pane->fontMetrics().horizontalAdvance(text);
    int room = pane->contentsRect().width();  // with both panes standing
    for (int i : {3, 4})
        if (!m_panes[i]->isVisibleTo(bar))
            room -= m_panes[i]->width() + spacing;
    bool moved = false;
    for (int i : {4, 3}) {
        const bool aside = room < needed;
        if (aside)
            room += m_panes[i]->width() + spacing;
        moved = moved || m_panes[i]->isVisibleTo(bar) == aside;
        m_panes[i]->setVisible(!aside);
    }
    pane->setText(pane->fontMetrics().elidedText(text, Qt::ElideRight, room));
    pane->setToolTip(needed > room ? text : QString());
    if (moved)
        bar->layout()->activate();  // a render may lay its bar over the pane at once
}

void CMainFrame::UpdateStatusPanes()
{
    CPixelPoint mouse = m_pView->GetMousePosition();
    m_panes[1]->setText(m_pView->HasMousePosition() ? QString::asprintf("%d, %d", mouse.x, mouse.y) : QString());
    CPixelRect drag = m_pView->GetDragRect();
    m_panes[2]->setText(drag.IsEmpty() ? QString()
                                       : QString::asprintf("(%d, %d) - (%d, %d) = (%d, %d)", drag.left, drag.top,
                                                           drag.right, drag.bottom, drag.Width(), drag.Height()));
    if (m_panes[2]->isVisibleTo(statusBar()) == drag.IsEmpty()) {
        m_panes[2]->setVisible(!drag.IsEmpty());
        // A render may follow at once and lays its bar over the message pane.
        statusBar()->layout()->activate();
    }
    m_panes[3]->setText(QString::asprintf("%dx%d", m_doc.Width(), m_doc.Height()));
    m_panes[4]->setText(QString("%1%").arg(std::lround(m_pView->Zoom() * 100)));
}

// The menus' and the toolbar's prompts come here rather than to the status
// bar's own message, which would hide the message pane and clip the prompt.
bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ShowStatusMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panes[0] && event->type() == QEvent::Resize)
        FitMessagePane();
    return QMainWindow::eventFilter(watched, event);
}
