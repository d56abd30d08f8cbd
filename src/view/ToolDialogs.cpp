#include "view/ToolDialogs.h"

#include <QPointer>

#include "dialogs/GasDlg.h"
#include "dialogs/LensFlareDlg.h"
#include "dialogs/NebulaDlg.h"
#include "dialogs/StarDlg.h"
#include "dialogs/StarFieldDlg.h"
#include "dialogs/VortexDlg.h"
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

}  // namespace

QWidget* OpenPropertiesDialog(int tool, CDesignElement& element, QWidget* parent)
{
    CElementPropertyDlg* dialog = CreateDialog(tool, parent);
    if (!dialog)
        return nullptr;
    QPointer<CVastariaView> view = parent ? parent->findChild<CVastariaView*>() : nullptr;
    dialog->SetGoneHandler([view] {
        g_pToolDialog = nullptr;
        if (view)
            view->ResetToSelectTool();
    });
    dialog->CopyToDialog(element);
    dialog->OnInitDialog();
    dialog->show();
    return dialog;
}

void CopyFromDialog(QWidget* dialog, CDesignElement& element)
{
    if (auto* elementDialog = qobject_cast<CElementPropertyDlg*>(dialog))
        elementDialog->CopyFromDialog(element);
}
