/*
 * Keeps the nebula dialog's make-up in one constant design, which the constructor hands to the
 * base dialog and Design() returns by reference, so both see the same fields and element factory.
 */
#include "dialogs/NebulaDlg.h"

#include "tools/NebulaFields.h"
#include "elements/Nebula.h"

namespace {

const CElementDialogDesign kNebulaDialog = {
    .caption = "Nebula Properties",
    .previewHeight = 93,
    .fields = NebulaFields(),
    .keepsOnFailedCommit = false,
    .elementType = typeid(CNebula),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CNebula>()); },
};

}  // namespace

CNebulaDlg::CNebulaDlg(QWidget* parent) : CElementPropertyDlg(parent, kNebulaDialog) {}

const CElementDialogDesign& CNebulaDlg::Design()
{
    return kNebulaDialog;
}
