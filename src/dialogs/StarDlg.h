#pragma once

#include <span>

#include "dialogs/ElementPropertyDlg.h"

// "Star Properties": dropoff, radius, transparent core and the two colours
// of the star element.
class CStarDlg : public CElementPropertyDlg {
    Q_OBJECT
public:
    explicit CStarDlg(QWidget* parent);

    static const CElementDialogDesign& Design();
};
