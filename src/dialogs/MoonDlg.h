#pragma once

#include "dialogs/PlanetDlg.h"

// "Moon Properties": bump map, fractal dimension, amount of maria and the
// highland and maria colours.
class CMoonDlg : public CPlanetDlg {
    Q_OBJECT
public:
    explicit CMoonDlg(QWidget* parent);
};
