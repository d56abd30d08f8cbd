#pragma once

#include "dialogs/PlanetDialogFields.h"
#include "dialogs/PlanetDlg.h"
#include "dialogs/SpinField.h"

// "Moon Properties": bump map, fractal dimension, amount of maria and the
// highland and maria colours.
class CMoonDlg : public CPlanetDlg {
    Q_OBJECT
public:
    explicit CMoonDlg(QWidget* parent);

    void OnInitDialog() override;
    bool CopyToDialog(const CPlanetModel& model) override;
    bool CopyFromDialog(CPlanetModel& model) override;
    const CMoonDialogFields& Values() const { return m_fields; }

protected:
    void SyncControls() override;

private:
    CMoonDialogFields m_fields;
    CSpinField m_fractalSpin, m_mariaSpin;
    CColorSwatch* m_pHighlandSwatch = nullptr;
    CColorSwatch* m_pMariaSwatch = nullptr;
};
