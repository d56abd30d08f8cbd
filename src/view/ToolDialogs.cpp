/*
 * Picks the properties dialog for a tool number and carries values between that dialog and a
 * design element. The modeless dialog is filled when opened and read back later through
 * CopyFromDialog; the modal one works on an element rebuilt from a recipe step and yields a
 * changed copy of the step. Both are prepared in the same order: StartFrom, CopyToDialog, then
 * OnInitDialog.
 */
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
#include "tools/Recipe.h"
#include "tools/ToolSet.h"
#include "view/VastariaView.h"

QWidget* g_pToolDialog = nullptr;

namespace {

// A tool without a case yields null, which both callers test before touching the dialog.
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
    // The handler holds a QPointer, so it may run after the view has been destroyed; it then only
    // clears the global.
    QPointer<CVastariaView> view = parent ? parent->findChild<CVastariaView*>() : nullptr;
    return [view] {
        g_pToolDialog = nullptr;
        if (view)
            view->ResetToSelectTool();
    };
}

}  // namespace

QWidget* OpenPropertiesDialog(int tool, CDesignElement& element, QWidget* parent)
{
    CElementPropertyDlg* dialog = CreateDialog(tool, parent);
    if (!dialog)
        return nullptr;
    dialog->SetGoneHandler(GoneHandler(parent));
    dialog->StartFrom(element);
    dialog->CopyToDialog(element);
    dialog->OnInitDialog();
    dialog->show();
    return dialog;
}

void CopyFromDialog(QWidget* dialog, CDesignElement& element)
{
    // A null pointer or a widget of another class fails the cast, and the element keeps its
    // values.
    if (auto* elementDialog = qobject_cast<CElementPropertyDlg*>(dialog))
        elementDialog->CopyFromDialog(element);
}

std::optional<CRecipeStep> RunChangeDialog(const CRecipeStep& placement, QWidget* parent)
{
    std::unique_ptr<CDesignElement> element = CRecipe::ElementOf(placement);
    QPointer<CElementPropertyDlg> dialog = element ? CreateDialog(placement.tool, parent) : nullptr;
    if (!dialog)
        return std::nullopt;
    dialog->StartFrom(*element);
    dialog->CopyToDialog(*element);
    dialog->EnterChangeMode(placement.rect, placement.start, placement.continuesSequence);
    dialog->OnInitDialog();
    // The dialog deletes itself once its window is gone, after the return.
    const int answer = dialog->exec();
    // exec() runs its own event loop, in which the dialog can be destroyed, for instance along
    // with its parent. The QPointer then reads null, so it is tested before anything is read from
    // the dialog.
    if (!dialog || answer != QDialog::Accepted || !dialog->Element())
        return std::nullopt;
    // Starting from a copy keeps what the dialog does not change, such as the tool and
    // continuesSequence.
    CRecipeStep changed = placement;
    changed.settings = CRecipe::ChangedSettings(placement, *dialog->Element());
    changed.rect = dialog->ChangedRect();
    changed.start = dialog->ChangedSeed();
    return changed;
}
