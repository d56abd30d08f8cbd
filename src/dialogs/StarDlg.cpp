/*
 * Describes the star's dialog in one constant that feeds both the base constructor and Design().
 * Unlike the star field and vortex designs, it sets keepsOnFailedCommit.
 */
#include "dialogs/StarDlg.h"

#include "tools/StarFields.h"
#include "elements/Star.h"

namespace {

const CElementDialogDesign kStarDialog = {
    .caption = "Star Properties",
    .previewHeight = 69,
    .fields = StarFields(),
    .keepsOnFailedCommit = true,
    .elementType = typeid(CStar),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CStar>()); },
};

}  // namespace

CStarDlg::CStarDlg(QWidget* parent) : CElementPropertyDlg(parent, kStarDialog) {}

const CElementDialogDesign& CStarDlg::Design()
{
    return kStarDialog;
}
