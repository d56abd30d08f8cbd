#pragma once

#include "dialogs/PlanetDlg.h"

// "Earth Properties": sea level, ice caps, the clouds with their coverage
// and fractal dimension, and the landscape's fractal dimension and climate.
class CEarthDlg : public CPlanetDlg {
    Q_OBJECT
public:
    explicit CEarthDlg(QWidget* parent);
};
