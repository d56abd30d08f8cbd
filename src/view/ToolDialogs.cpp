#include "view/ToolDialogs.h"

#include <QPointer>

#include "dialogs/EarthDlg.h"
#include "dialogs/GasDlg.h"
#include "dialogs/LensFlareDlg.h"
#include "dialogs/MoonDlg.h"
#include "dialogs/NebulaDlg.h"
#include "dialogs/StarDlg.h"
#include "dialogs/StarFieldDlg.h"
#include "dialogs/VenusDlg.h"
#include "dialogs/VortexDlg.h"
#include "planets/PlanetElement.h"
#include "shell/WindowClosing.h"
#include "tools/ToolSet.h"
#include "view/VastariaView.h"

QWidget* g_pToolDialog = nullptr;

namespace {

CElementPropertyDlg* CreateDialog(int tool, QWidget* parent)
{
    switch (tool) {
    case kToolStarField:
    case kToolCluster:
        return new CStarFieldDlg(parent, tool == kToolCluster);
    case kToolNebula:
        return new CNebulaDlg(parent);
    case kToolStar:
        return new CStarDlg(parent);
    case kToolGas:
        return new CGasDlg(parent);
    case kToolVortex:
        return new CVortexDlg(parent);
    case kToolLensFlare:
        return new CLensFlareDlg(parent);
    default:
        return nullptr;
    }
}

CPlanetDlg* CreatePlanetDialog(int tool, QWidget* parent)
{
    switch (tool) {
    case kToolVenus:
        return new CVenusDlg(parent);
    case kToolMoon:
        return new CMoonDlg(parent);
    case kToolEarth:
        return new CEarthDlg(parent);
    default:
        return nullptr;
    }
}

// When the user closes the dialog the view forgets it and selects Select.
std::function<void()> GoneHandler(QWidget* parent)
{
    QPointer<CVastariaView> view = parent ? parent->findChild<CVastariaView*>() : nullptr;
    return [view] {
        g_pToolDialog = nullptr;
        if (view)
            view->ResetToSelectTool();
    };
}

QWidget* OpenPlanetDialog(int tool, CDesignElement& element, QWidget* parent)
{
    auto* planet = dynamic_cast<CPlanetElement*>(&element);
    CPlanetDlg* dialog = planet ? CreatePlanetDialog(tool, parent) : nullptr;
    if (!dialog)
        return nullptr;
    dialog->SetFrameClosingQuery([frame = QPointer<QWidget>(parent)] { return IsWindowClosing(frame); });
    dialog->SetGoneHandler(GoneHandler(parent));
    dialog->StartFrom(planet->Model());
    dialog->CopyToDialog(planet->Model());
    dialog->OnInitDialog();
    dialog->show();
    return dialog;
}

}  // namespace

QWidget* OpenPropertiesDialog(int tool, CDesignElement& element, QWidget* parent)
{
    CElementPropertyDlg* dialog = CreateDialog(tool, parent);
    if (!dialog)
        return OpenPlanetDialog(tool, element, parent);
    dialog->SetGoneHandler(GoneHandler(parent));
    dialog->CopyToDialog(element);
    dialog->OnInitDialog();
    dialog->show();
    return dialog;
}

void CopyFromDialog(QWidget* dialog, CDesignElement& element)
{
    if (auto* elementDialog = qobject_cast<CElementPropertyDlg*>(dialog))
        elementDialog->CopyFromDialog(element);
    else if (auto* planetDialog = qobject_cast<CPlanetDlg*>(dialog))
        if (auto* planet = dynamic_cast<CPlanetElement*>(&element))
            planetDialog->CopyFromDialog(planet->Model());
}
