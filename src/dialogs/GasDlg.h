#pragma once

#include "dialogs/ElementPropertyDlg.h"

// "Gas Properties": intensity, turbulence on or off with its frequency, and
// the colour of the interstellar gas.
class CGasDlg : public CElementPropertyDlg {
    Q_OBJECT
public:
    explicit CGasDlg(QWidget* parent);

    static const CElementDialogDesign& Design();
};
