#include "dialogs/DialogPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "dialogs/PropertyDlg.h"
#include "host/SettingsStore.h"

namespace {
// Remembered positions beyond this are no screen's; keeping them this small
// also keeps the rectangle arithmetic clear of overflow.
constexpr int kFarthestPosition = 1 << 20;
}  // namespace

void RestoreDialogPosition(QWidget& dialog)
{
    const std::string section = dialog.windowTitle().toStdString();
    int x = std::clamp(Profile().GetProfileInt(section, "x", dialog.pos().x()), -kFarthestPosition, kFarthestPosition);
    int y = std::clamp(Profile().GetProfileInt(section, "y", dialog.pos().y()), -kFarthestPosition, kFarthestPosition);
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    dialog.move(CPropertyDlg::PullOntoScreens(QRect(QPoint(x, y), dialog.size()), screens));
}

void SaveDialogPosition(const QWidget& dialog)
{
    const std::string section = dialog.windowTitle().toStdString();
    Profile().WriteProfileInt(section, "x", dialog.pos().x());
    Profile().WriteProfileInt(section, "y", dialog.pos().y());
}
