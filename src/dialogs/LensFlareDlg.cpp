/*
 * Supplies the generic element dialog with the lens flare's design: its field table and a factory
 * for new elements.
 */
#include "dialogs/LensFlareDlg.h"

#include "tools/LensFlareFields.h"
#include "elements/LensFlare.h"

namespace {

// Unlike the gas dialog's design, this one leaves keepsOnFailedCommit off.
const CElementDialogDesign kLensFlareDialog = {
    .caption = "Lens Flare Properties",
    .previewHeight = 73,
    .fields = LensFlareFields(),
    .keepsOnFailedCommit = false,
    .elementType = typeid(CLensFlare),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CLensFlare>()); },
};

}  // namespace

CLensFlareDlg::CLensFlareDlg(QWidget* parent) : CElementPropertyDlg(parent, kLensFlareDialog) {}

const CElementDialogDesign& CLensFlareDlg::Design()
{
    return kLensFlareDialog;
}
