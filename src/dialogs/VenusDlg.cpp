#include "dialogs/VenusDlg.h"

#include <QGridLayout>

#include "dialogs/ColorSwatch.h"
#include "planets/VenusModel.h"

namespace {
constexpr int kCoriolis = 1006, kFractal = 1057, kFractalSpin = 1058;
constexpr int kCloudColor = 1004, kSurfaceColor = 1005, kCloudSwatch = 1007, kSurfaceSwatch = 1008;
}  // namespace

CVenusDlg::CVenusDlg(QWidget* parent) : CPlanetDlg(parent, "Venus Type Planet", 46)
{
    QGridLayout& grid = Fields();
    AddCheck(grid, 0, "C&oriolis Effect", kCoriolis);
    AddSpinField(grid, 1, "Fractal Dimension:", kFractal, kFractalSpin, m_fractalSpin);
    m_pSurfaceSwatch =
        AddColorButton(grid, 2, "&Surface Color...", kSurfaceColor, kSurfaceSwatch, m_fields.surfaceColor);
    m_pCloudSwatch = AddColorButton(grid, 3, "&Cloud Color...", kCloudColor, kCloudSwatch, m_fields.cloudColor);
    m_exchange.Check(kCoriolis, m_fields.coriolis).Real(kFractal, m_fields.fractalDimension, 0.0, 1.0);
}

void CVenusDlg::OnInitDialog()
{
    MakeModel<CVenusModel>();
    CPlanetDlg::OnInitDialog();
    m_pSurfaceSwatch->SetColor(m_fields.surfaceColor);
    m_pCloudSwatch->SetColor(m_fields.cloudColor);
    m_fractalSpin.Init(kFractal, kFractalSpin, 0.0, 1.0);
    m_fractalSpin.SetRangePos(*this, m_fields.fractalDimension);
}

bool CVenusDlg::CopyToDialog(const CPlanetModel& model)
{
    return ShowFrom<CVenusModel>(model, m_fields);
}

bool CVenusDlg::CopyFromDialog(CPlanetModel& model)
{
    return CommitInto<CVenusModel>(model, m_fields);
}

void CVenusDlg::SyncControls()
{
    m_pSurfaceSwatch->SetColor(m_fields.surfaceColor);
    m_pCloudSwatch->SetColor(m_fields.cloudColor);
    m_fractalSpin.SetPos(*this, m_fields.fractalDimension);
}
