#include "dialogs/StarFieldDlg.h"

#include "dialogs/StarFieldFields.h"
#include "elements/Cluster.h"

namespace {

constexpr int kRotationId = 1018;

const CElementDialogSpec kStarFieldDialog = {
    .caption = "Starfield Properties",
    .previewHeight = 92,
    .fields = StarFieldFields(),
    .keepsOnFailedCommit = false,
    .elementType = typeid(CStarField),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CStarField>()); },
};

const CElementDialogSpec kClusterDialog = {
    .caption = "Globular Cluster Properties",
    .previewHeight = 92,
    .fields = StarFieldFields(),
    .keepsOnFailedCommit = false,
    .elementType = typeid(CCluster),
    .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<CCluster>()); },
};

}  // namespace

CStarFieldDlg::CStarFieldDlg(QWidget* parent, bool cluster) : CElementPropertyDlg(parent, Spec(cluster))
{
    if (!cluster)
        HideField(kRotationId);
}

const CElementDialogSpec& CStarFieldDlg::Spec(bool cluster)
{
    return cluster ? kClusterDialog : kStarFieldDialog;
}
