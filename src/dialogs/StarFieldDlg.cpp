/*
 * Serves two element types from one field table: the two designs differ only in caption, element
 * type and factory, and the cluster flag picks between them.
 */
#include "dialogs/StarFieldDlg.h"

#include "tools/StarFieldFields.h"
#include "elements/Cluster.h"

namespace {

// Must equal the controlId of the Rotation entry in StarFieldFields().
constexpr int kRotationId = 1018;

const CElementDialogDesign kStarFieldDialog = {
    .caption = "Starfield Properties",
    .previewHeight = 92,
    .fields = StarFieldFields(),
    .keepsOnFailedCommit = false,
    .elementType = typeid(CStarField),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CStarField>()); },
};

const CElementDialogDesign kClusterDialog = {
    .caption = "Globular Cluster Properties",
    .previewHeight = 92,
    .fields = StarFieldFields(),
    .keepsOnFailedCommit = false,
    .elementType = typeid(CCluster),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CCluster>()); },
};

}  // namespace

// Design is static, so it can be called here before the base class is constructed.
CStarFieldDlg::CStarFieldDlg(QWidget* parent, bool cluster) : CElementPropertyDlg(parent, Design(cluster))
{
    if (!cluster)
        HideField(kRotationId);
}

const CElementDialogDesign& CStarFieldDlg::Design(bool cluster)
{
    return cluster ? kClusterDialog : kStarFieldDialog;
}
