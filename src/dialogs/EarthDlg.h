#pragma once

#include <array>

#include "dialogs/PlanetDialogFields.h"
#include "dialogs/PlanetDlg.h"
#include "dialogs/SpinField.h"

// "Earth Properties": sea level, ice caps, the clouds with their coverage
// and fractal dimension, and the landscape's fractal dimension and climate.
class CEarthDlg : public CPlanetDlg {
    Q_OBJECT
public:
    explicit CEarthDlg(QWidget* parent);

    void OnInitDialog() override;
    bool CopyToDialog(const CPlanetModel& model) override;
    bool CopyFromDialog(CPlanetModel& model) override;
    const CEarthDialogFields& Values() const { return m_fields; }

protected:
    void SyncControls() override;

private:
    // The spin fields with the value each shows, in the order they are set up.
    std::array<double, 6> SpinValues() const;

    CEarthDialogFields m_fields;
    std::array<CSpinField, 6> m_spins;
};
