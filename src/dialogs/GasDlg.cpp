/*
 * Supplies the generic element dialog with the design for interstellar gas: its field table and a
 * factory for new elements.
 */
#include "dialogs/GasDlg.h"

#include "tools/GasFields.h"
#include "elements/InterstellarGas.h"

namespace {

// GasFields() returns just an address and a length, so initialization order between files does not
// matter.
const CElementDialogDesign kGasDialog = {
    .caption = "Gas Properties",
    .previewHeight = 79,
    .fields = GasFields(),
    .keepsOnFailedCommit = true,
    .elementType = typeid(CInterstellarGas),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CInterstellarGas>()); },
};

}  // namespace

CGasDlg::CGasDlg(QWidget* parent) : CElementPropertyDlg(parent, kGasDialog) {}

const CElementDialogDesign& CGasDlg::Design()
{
    return kGasDialog;
}
