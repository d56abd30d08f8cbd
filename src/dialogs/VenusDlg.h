#pragma once

#include "dialogs/PlanetDialogFields.h"
#include "dialogs/PlanetDlg.h"
#include "dialogs/SpinField.h"

// "Venus Type Planet": the Coriolis switch, fractal dimension and the
// surface and cloud colours.
class CVenusDlg : public CPlanetDlg {
    Q_OBJECT
public:
    explicit CVenusDlg(QWidget* parent);

    void OnInitDialog() override;
    bool CopyToDialog(const CPlanetModel& model) override;
    bool CopyFromDialog(CPlanetModel& model) override;
    const CVenusDialogFields& Values() const { return m_fields; }

protected:
    void SyncControls() override;

private:
    CVenusDialogFields m_fields;
    CSpinField m_fractalSpin;
    CColorSwatch* m_pSurfaceSwatch = nullptr;
    CColorSwatch* m_pCloudSwatch = nullptr;
};
