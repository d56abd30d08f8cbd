#pragma once

#include "dialogs/ElementPropertyDlg.h"

// "Lens Flare Properties": dropoff, flare intensity, the streaks, the ring
// and the colour components of the lens flare.
class CLensFlareDlg : public CElementPropertyDlg {
    Q_OBJECT
public:
    explicit CLensFlareDlg(QWidget* parent);

    static const CElementDialogDesign& Design();
};
