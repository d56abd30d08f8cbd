/*
 * Turns presses, held presses, wheel turns and the arrow keys of a watched field into calls of
 * Step, which reads the buddy's number, announces the move and then makes it. The sign of m_nHeld
 * carries the direction from the press to the repeat timer and to the painting.
 */
#include "dialogs/SpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>
#include <algorithm>

#include "dialogs/DataExchange.h"

namespace {
// The platform's timing of a held arrow: a pause, then steady steps.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;
}  // namespace

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(&m_repeat, &QTimer::timeout, this, &CSpinButton::Repeat);
}

QSize CSpinButton::sizeHint() const
{
    int width = std::max(12, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    return QSize(width, 2 * width);
}

void CSpinButton::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    // Only the position is pulled into the new range; the buddy's text stays as it is, unlike in
    // SetPos.
    m_nPos = Clamp(m_nPos);
}

void CSpinButton::SetPos(int position)
{
    m_nPos = Clamp(position);
    if (m_pBuddy)
        m_pBuddy->setText(QString::fromStdString(FormatExchangeInt(m_nPos)));
}

int CSpinButton::Clamp(int position) const
{
    // std::clamp needs its bounds in order, and lower may be the larger end.
    return std::clamp(position, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

void CSpinButton::Step(bool up)
{
    if (m_nLower == m_nUpper)
        return;
    // Text that does not parse leaves the last position as the start; a typed 500 in a range of 0
    // to 100 starts from 100.
    if (m_pBuddy)
        m_nPos = Clamp(ParseExchangeInt(m_pBuddy->text().toStdString()).value_or(m_nPos));
    // With lower 10 and upper 1 the up arrow gives a delta of -1.
    const int towardUpper = m_nUpper > m_nLower ? 1 : -1;
    const int delta = up ? towardUpper : -towardUpper;
    emit DeltaPos(m_nPos, delta);
    const long low = std::min(m_nLower, m_nUpper), high = std::max(m_nLower, m_nUpper);
    // Position and range are read after the signal, so a directly connected slot that sets them
    // affects this step. In a range of 0 to 359, a step up from 359 gives 360, which becomes 0
    // with wrap on and 359 without.
    long next = long(m_nPos) + delta;
    if (m_bWrap && (next < low || next > high))
        next = next < low ? high : low;
    m_nPos = int(std::clamp(next, low, high));
    if (m_pBuddy)
        m_pBuddy->setText(QString::fromStdString(FormatExchangeInt(m_nPos)));
    update();
}

void CSpinButton::Repeat()
{
    // The first timeout ends the opening pause; from then on the steps come at the steady rate.
    m_repeat.setInterval(kRepeatMs);
    if (m_nHeld != 0)
        Step(m_nHeld > 0);
}

void CSpinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_nHeld = event->position().y() < height() / 2.0 ? 1 : -1;
    Step(m_nHeld > 0);
    m_repeat.start(kFirstRepeatMs);
    update();
}

void CSpinButton::mouseReleaseEvent(QMouseEvent*)
{
    m_repeat.stop();
    m_nHeld = 0;
    update();
}

void CSpinButton::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // One step for an event, however far the wheel turned; a purely horizontal turn has dy 0 and
    // moves nothing.
    if (dy != 0)
        Step(dy > 0);
    event->accept();
}

void CSpinButton::TakeArrowKeysOf(QWidget* field)
{
    field->installEventFilter(this);
}

bool CSpinButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up);
            // Swallows the key, so the field does not act on it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = height() / 2;
    // An odd height gives the lower half the extra pixel: 21 splits into 10 and 11.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = halves[i];
        const bool sunk = (i == 0 && m_nHeld > 0) || (i == 1 && m_nHeld < 0);
        option.state |= sunk ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option,
                               &painter, this);
    }
}
