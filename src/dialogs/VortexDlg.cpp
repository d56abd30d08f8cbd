/*
 * Keeps the vortex dialog's caption, field table and element factory in one constant, which the
 * base constructor receives and Design() returns, so both give the same description.
 */
#include "dialogs/VortexDlg.h"

#include "tools/VortexFields.h"
#include "elements/Vortex.h"

namespace {

const CElementDialogDesign kVortexDialog = {
    .caption = "Vortex Properties",
    .previewHeight = 93,
    .fields = VortexFields(),
    .keepsOnFailedCommit = false,
    .elementType = typeid(CVortex),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CVortex>()); },
};

}  // namespace

CVortexDlg::CVortexDlg(QWidget* parent) : CElementPropertyDlg(parent, kVortexDialog) {}

const CElementDialogDesign& CVortexDlg::Design()
{
    return kVortexDialog;
}
