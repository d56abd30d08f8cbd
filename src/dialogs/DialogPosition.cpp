#include "dialogs/DialogPosition.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "host/SettingsStore.h"

namespace {
// Remembered positions beyond this are no screen's; keeping them this small
// also keeps the rectangle arithmetic clear of overflow.
constexpr int kFarthestPosition = 1 << 20;
// Between two dialogs placed side by side, as between a dialog and the main window.
constexpr int kGap = 10;

QList<QRect> ScreenAreas()
{
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return screens;
}

// at moved along one axis so that size from it lies within lo..hi (inclusive),
// or starts at lo when it is larger.
int Within(int at, int size, int lo, int hi)
{
    return std::clamp(at, lo, std::max(lo, hi - size + 1));
}

long long Moved(QPoint from, QPoint to)
{
    const long long dx = to.x() - from.x(), dy = to.y() - from.y();
    return dx * dx + dy * dy;
}

long long Area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : (long long)rect.width() * rect.height();
}

long long DistanceSquared(const QRect& a, const QRect& b)
{
    auto gap = [](int lo1, int hi1, int lo2, int hi2) { return std::max({0, lo2 - hi1, lo1 - hi2}); };
    return Moved({}, QPoint(gap(a.left(), a.right(), b.left(), b.right()),
                            gap(a.top(), a.bottom(), b.top(), b.bottom())));
}

}  // namespace

void RestoreDialogPosition(QWidget& dialog)
{
    const std::string section = dialog.windowTitle().toStdString();
    int x = std::clamp(Profile().GetProfileInt(section, "x", dialog.pos().x()), -kFarthestPosition, kFarthestPosition);
    int y = std::clamp(Profile().GetProfileInt(section, "y", dialog.pos().y()), -kFarthestPosition, kFarthestPosition);
    const QRect frame(QPoint(x, y), dialog.frameGeometry().size());
    dialog.move(PullOntoScreens(frame, ScreenAreas()));
}

void SaveDialogPosition(const QWidget& dialog)
{
    const std::string section = dialog.windowTitle().toStdString();
    Profile().WriteProfileInt(section, "x", dialog.pos().x());
    Profile().WriteProfileInt(section, "y", dialog.pos().y());
}

QPoint PullOntoScreens(const QRect& rect, const QList<QRect>& screens)
{
    QRegion offScreen(rect);
    const QRect* nearest = nullptr;
    for (const QRect& screen : screens) {
        offScreen -= screen;
        const long long shown = Area(rect.intersected(screen));
        if (!nearest || shown > Area(rect.intersected(*nearest)) ||
            (shown == 0 && DistanceSquared(rect, screen) < DistanceSquared(rect, *nearest)))
            nearest = &screen;
    }
    if (offScreen.isEmpty() || !nearest)
        return rect.topLeft();
    return QPoint(Within(rect.x(), rect.width(), nearest->left(), nearest->right()),
                  Within(rect.y(), rect.height(), nearest->top(), nearest->bottom()));
}

void KeepOnScreens(QWidget& dialog)
{
    dialog.move(PullOntoScreens(FrameOf(dialog), ScreenAreas()));
}

QRect FrameOf(const QWidget& window)
{
    // pos() is where move() put the frame, also while its margins are still being learnt.
    return QRect(window.pos(), window.frameGeometry().size());
}

QRect ScreenAreaOf(const QWidget& widget)
{
    QScreen* screen = QGuiApplication::screenAt(FrameOf(widget).center());
    if (!screen)
        screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint PlaceClearOf(const QRect& rect, const QRect& other, const QRect& screen)
{
    if (!rect.intersects(other))
        return rect.topLeft();
    const int w = rect.width(), h = rect.height();
    const int x = Within(rect.x(), w, screen.left(), screen.right());
    const int y = Within(rect.y(), h, screen.top(), screen.bottom());
    struct Side {
        QPoint at;
        int room;  // the screen beyond the side less what rect needs there; negative: it does not fit
    };
    const Side sides[] = {
        {{x, other.bottom() + 1 + kGap}, screen.bottom() - other.bottom() - kGap - h},
        {{other.right() + 1 + kGap, y}, screen.right() - other.right() - kGap - w},
        {{other.left() - kGap - w, y}, other.left() - kGap - w - screen.left()},
        {{x, other.top() - kGap - h}, other.top() - kGap - h - screen.top()},
    };
    const Side* best = &sides[0];
    for (const Side& side : sides) {
        const bool fits = side.room >= 0, bestFits = best->room >= 0;
        if (fits != bestFits ? fits
                             : fits ? Moved(rect.topLeft(), side.at) < Moved(rect.topLeft(), best->at)
                                    : side.room > best->room)
            best = &side;
    }
    if (best->room >= 0)
        return best->at;
    return QPoint(Within(best->at.x(), w, screen.left(), screen.right()),
                  Within(best->at.y(), h, screen.top(), screen.bottom()));
}
