#pragma once

#include "dialogs/PlanetDlg.h"

// "Venus Type Planet": the Coriolis switch, fractal dimension and the
// surface and cloud colours.
class CVenusDlg : public CPlanetDlg {
    Q_OBJECT
public:
    explicit CVenusDlg(QWidget* parent);
};
