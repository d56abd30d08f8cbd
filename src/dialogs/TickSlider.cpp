/*
 * Paints the slider in two passes: the style draws groove and handle, then DrawTicks adds the
 * marks from the same style option, so both agree on direction and handle size.
 */
#include "dialogs/TickSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <tuple>

#include "res/ColorContrast.h"

void CTickSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Leaving out SC_SliderTickmarks keeps the style from drawing its own ticks under these.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (tickPosition() != NoTicks)
        DrawTicks(painter, option);
}

// A tick every interval from the minimum, and one at the maximum; those at
// the ends a pixel longer.
void CTickSlider::DrawTicks(QPainter& painter, const QStyleOptionSlider& option) const
{
    const QColor window = palette().color(QPalette::Window), text = palette().color(QPalette::WindowText);
    const QColor halfway((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                         (text.blue() + window.blue()) / 2);
    painter.setPen(ReadableOn(halfway, window, kLineContrast));
    const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    const int reach = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    // The handle's centre travels this far, starting half a handle in. At width 210 and handle
    // length 10, the value 50 of 0 to 100 lies at 100 + 5 = 105.
    const int span = (horizontal ? width() : height()) - length;
    // At least 1, or a page step of 0 would keep the loop from ending.
    const int interval = std::max(1, tickInterval() > 0 ? tickInterval() : pageStep());
    const int last = horizontal ? height() - 1 : width() - 1;
    // Counts in long long, as a step past a maximum near the int limit would overflow. A range of
    // 0 to 10 with interval 4 gives ticks at 0, 4, 8 and 10.
    for (long long v = minimum();; v += interval) {
        const int value = int(std::min<long long>(v, maximum()));
        const int at = QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown) +
                       length / 2;
        const int inset = (value == minimum() || value == maximum()) ? 1 : 2;
        for (auto [side, from, to] :
             {std::tuple{TicksAbove, inset, reach}, std::tuple{TicksBelow, last - inset, last - reach}}) {
            // For a vertical slider the same two flags mean left and right; TicksBothSides has
            // both bits set.
            if (!(tickPosition() & side))
                continue;
            if (horizontal)
                painter.drawLine(at, from, at, to);
            else
                painter.drawLine(from, at, to, at);
        }
        if (value == maximum())
            break;
    }
}
