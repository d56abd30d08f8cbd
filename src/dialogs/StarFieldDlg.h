#pragma once

#include "dialogs/ElementPropertyDlg.h"

// One dialog for the star field and the globular cluster: density,
// brightness, large stars, rotation and the colour. The cluster's is
// "Globular Cluster Properties"; the star field's, "Starfield Properties",
// hides the rotation, which it does not draw, but still checks it. The
// two captions keep two remembered positions.
class CStarFieldDlg : public CElementPropertyDlg {
    Q_OBJECT
public:
    CStarFieldDlg(QWidget* parent, bool cluster);

    static const CElementDialogDesign& Design(bool cluster);
};
