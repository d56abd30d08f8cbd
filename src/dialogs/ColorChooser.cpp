#include "dialogs/ColorChooser.h"

#include <QColorDialog>
#include <QPointer>

#include "shell/AppSettings.h"

QColor ColorRefToQColor(std::uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

std::uint32_t QColorToColorRef(const QColor& color)
{
    return std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 | std::uint32_t(color.blue()) << 16;
}

bool ChooseColor(QWidget* parent, std::uint32_t& colorRef)
{
    auto& custom = g_appSettings.customColors;
    for (int i = 0; i < int(custom.size()); ++i)
        QColorDialog::setCustomColor(i, ColorRefToQColor(custom[i]));
    // Qt's own chooser: the custom colours above are its, not a platform
    // dialog's, so they are shared by every chooser of the program.
    // On the heap: a parent that goes during the modal loop takes it along.
    QPointer<QColorDialog> dialog = new QColorDialog(ColorRefToQColor(colorRef), parent);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    const bool confirmed = dialog->exec() == QDialog::Accepted && dialog;
    for (int i = 0; i < int(custom.size()); ++i)
        custom[i] = QColorToColorRef(QColorDialog::customColor(i));
    if (!dialog)
        return false;
    if (confirmed)
        colorRef = QColorToColorRef(dialog->selectedColor());
    delete dialog;
    return confirmed;
}
