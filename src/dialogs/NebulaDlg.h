#pragma once

#include "dialogs/ElementPropertyDlg.h"

// "Nebula Properties": dropoff, intensity, colour frequency, rotation and the
// inner and outer colours of the nebula element.
class CNebulaDlg : public CElementPropertyDlg {
    Q_OBJECT
public:
    explicit CNebulaDlg(QWidget* parent);

    static const CElementDialogDesign& Design();
};
