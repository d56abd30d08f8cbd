#pragma once

#include "dialogs/ElementPropertyDlg.h"

// "Vortex Properties": dropoff, inner radius, intensity, swirl and colour
// frequencies, rotation and the two colours of the vortex.
class CVortexDlg : public CElementPropertyDlg {
    Q_OBJECT
public:
    explicit CVortexDlg(QWidget* parent);

    static const CElementDialogDesign& Design();
};
